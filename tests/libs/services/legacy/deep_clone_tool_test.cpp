// The three deep copies: by reflection through a graph of data assets (shared
// parts stay shared, cycles end, assets are copied, scene references keep the
// default), and the binary and XML round trips of assets and structs.
#include "libs/services/legacy/deep_clone_tool.h"

#include "support/engine_fixture.h"

#include "platform/render/texture.h"
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A plain value type beside the engine objects: the struct round trips copy it on its own, and
// Node holds it in a vector, so both uses go through this one Transfer.
struct Stop {
  std::string label;
  Vector3 where;
  Color32 tint;
  void Transfer(FieldTransfer& t) {
    t.Field("label", label);
    t.Field("where", where);
    t.Field("tint", tint);
  }
};

// Holds one field of each kind the copies must handle: numbers, text, engine value types, vectors,
// and references to its own type, to a texture and to a scene object. Two references of its own
// type are needed so that one node can be reached twice and a cycle can be closed.
class Node : public DataAsset {
  LIPSTICK_OBJECT(Node, DataAsset)

 public:
  int value = 0;
  float weight = 0;
  bool flag = false;
  std::string text;
  Quaternion turn;
  Rect area;
  Color color;
  std::vector<int> numbers;
  std::vector<Stop> stops;
  Ref<Node> next;
  Ref<Node> other;
  Ref<Texture2D> texture;
  Ref<SceneObject> holder;

  // Code that walks a node through Transfer sees just the fields listed here. A new member needs a
  // line here and, if it is a plain value, a check in ExpectSameValues.
  void Transfer(FieldTransfer& t) override {
    t.Field("value", value);
    t.Field("weight", weight);
    t.Field("flag", flag);
    t.Field("text", text);
    t.Field("turn", turn);
    t.Field("area", area);
    t.Field("color", color);
    t.Field("numbers", numbers);
    t.Field("stops", stops);
    t.Field("next", next);
    t.Field("other", other);
    t.Field("texture", texture);
    t.Field("holder", holder);
  }
};
LIPSTICK_REGISTER(Node, "Tests.Services.Node");

class DeepCloneTest : public testing_support::EngineTest {
 protected:
  DeepCloneTest() { Engine(); }

  // Fills the value fields and leaves the four references unset, so each test wires up its own
  // graph.
  static Node* Filled(const char* name) {
    auto* node = DataAsset::CreateInstance<Node>();
    node->SetName(name);
    node->value = 42;
    // 0.1 has no exact binary form and is compared with EXPECT_EQ, so a text form must carry
    // enough digits to give back the very same float.
    node->weight = 0.1f;
    node->flag = true;
    // Markup characters, both kinds of quote and a CR LF: an XML reader turns a raw CR LF into a
    // single LF, so this text comes back equal only if it is escaped on writing.
    node->text = "a <b> & \"c\"\r\n'd'";
    node->turn = Quaternion::Euler({10, 20, 30});
    node->area = {1, 2, 3, 4};
    node->color = {0.25f, 0.5f, 0.75f, 1};
    node->numbers = {3, 1, 4};
    // The second stop is empty throughout and must still count as an element, which keeps the size
    // at 2.
    node->stops = {{"first", {1, 2, 3}, {1, 2, 3, 4}}, {"", {}, {}}};
    return node;
  }

  // Compares values exactly and leaves the references to the callers, because reflection copies
  // what they point to while the round trips keep the pointer. The size check comes before
  // stops[0] is read; the original needs at least one stop, labelled "first", as Filled gives it.
  static void ExpectSameValues(const Node& copy, const Node& original) {
    EXPECT_EQ(copy.value, original.value);
    EXPECT_EQ(copy.weight, original.weight);
    EXPECT_EQ(copy.flag, original.flag);
    EXPECT_EQ(copy.text, original.text);
    EXPECT_EQ(copy.turn, original.turn);
    EXPECT_EQ(copy.area, original.area);
    EXPECT_EQ(copy.color, original.color);
    EXPECT_EQ(copy.numbers, original.numbers);
    ASSERT_EQ(copy.stops.size(), original.stops.size());
    EXPECT_EQ(copy.stops[0].label, "first");
    EXPECT_EQ(copy.stops[0].where, original.stops[0].where);
    EXPECT_EQ(copy.stops[0].tint, original.stops[0].tint);
  }
};

TEST_F(DeepCloneTest, ReflectionCopiesTheGraphOnceEvenWithCycles) {
  Node* a = Filled("a");
  auto* b = DataAsset::CreateInstance<Node>();
  auto* texture = New<Texture2D>(2, 2);
  texture->SetPixel32(0, 0, Color32{9, 9, 9, 9});
  a->next = b;
  a->other = b;  // shared
  a->texture = texture;
  a->holder = SceneObject::Create("holder");
  // The graph now has two nodes and three links: a reaches b twice, and b leads back to a. A copy
  // that did not remember visited nodes would never end.
  b->next = a;  // a cycle back to the start

  Node* copy = DeepCloneTool::DeepCopyByReflection(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, a);
  EXPECT_EQ(copy->Name(), "a");
  ExpectSameValues(*copy, *a);
  ASSERT_TRUE(copy->next);
  EXPECT_NE(copy->next.Get(), b);
  // Both links lead to the one copy of b, so two nodes become two and not three.
  EXPECT_EQ(copy->other.Get(), copy->next.Get());
  // The cycle closes on the copy; a link back to a would tie the new graph to the old one.
  EXPECT_EQ(copy->next->next.Get(), copy);
  ASSERT_TRUE(copy->texture);
  EXPECT_NE(copy->texture.Get(), texture);
  EXPECT_EQ(copy->texture->GetPixel32(0, 0), (Color32{9, 9, 9, 9}));
  EXPECT_FALSE(copy->holder.IsSet());  // a scene object is not copied: the default stays

  // Null gives null here, whereas the binary copy below throws for it. Text and numbers come back
  // as equal values.
  EXPECT_EQ(DeepCloneTool::DeepCopyByReflection<Node*>(nullptr), nullptr);
  EXPECT_EQ(DeepCloneTool::DeepCopyByReflection(std::string("text")), "text");
  EXPECT_EQ(DeepCloneTool::DeepCopyByReflection(7), 7);
}

TEST_F(DeepCloneTest, BinaryAndXmlRoundTripsKeepValuesAndShareReferences) {
  Node* a = Filled("a");
  a->next = DataAsset::CreateInstance<Node>();
  for (Node* copy : {DeepCloneTool::DeepCopyByBinary(a), DeepCloneTool::DeepCopyByXml(a)}) {
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    ExpectSameValues(*copy, *a);
    // Unlike the reflection copy, these two keep pointing at the original's neighbour.
    EXPECT_EQ(copy->next.Get(), a->next.Get());
  }

  const Stop stop{"only", {4, 5, 6}, {7, 8, 9, 10}};
  const Stop binary = DeepCloneTool::DeepCopyByBinary(stop);
  const Stop xml = DeepCloneTool::DeepCopyByXml(stop);
  EXPECT_EQ(binary.label, "only");
  EXPECT_EQ(xml.where, stop.where);
  EXPECT_EQ(xml.tint, stop.tint);

  EXPECT_THROW(DeepCloneTool::DeepCopyByBinary<Node*>(nullptr), std::invalid_argument);
}

TEST(FieldRecordTest, MalformedFormsAreRefused) {
  EXPECT_THROW(FieldRecord::FromBytes(std::vector<std::uint8_t>{'F', 'R'}), std::runtime_error);
  EXPECT_THROW(FieldRecord::FromBytes(std::vector<std::uint8_t>{'F', 'R', 'C', '1', 2, 9, 0}), std::runtime_error);
  // The int element is never closed before its parent ends.
  EXPECT_THROW(FieldRecord::FromXml("<Node><int name=\"value\">4</Node>"), std::runtime_error);
  // This one is well-formed XML; it is the element name that is refused.
  EXPECT_THROW(FieldRecord::FromXml("<Node><blob name=\"x\">4</blob></Node>"), std::runtime_error);
  // A record replayed into fields it was not made from.
  const FieldRecord record = FieldRecord::Of([](FieldTransfer& t) {
    int n = 1;
    t.Field("n", n);
  });
  // The name "n" matches, but the record holds an int and the replay offers a string, so the
  // mismatch in type alone must raise the error.
  EXPECT_THROW(record.ReplayInto(
                   [](FieldTransfer& t) {
                     std::string s;
                     t.Field("n", s);
                   },
                   nullptr),
               std::runtime_error);
}

}  // namespace
