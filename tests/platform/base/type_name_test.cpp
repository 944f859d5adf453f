// Simple and full names of C++ types, registered or not.
#include "platform/base/type_name.h"

#include "platform/base/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Outer::Inner {
struct Plain {};
template <typename A, typename B>
struct Pair {};
struct Base {
  // A virtual function is what makes the type polymorphic; without one, the language gives a
  // reference to it only its static type.
  virtual ~Base() = default;
};
struct Derived : Base {};
}  // namespace Outer::Inner

namespace {
// GCC and Clang write such a type with an "(anonymous namespace)::" prefix, which must not show up
// in either name.
struct Hidden {};
}  // namespace

namespace platform {
namespace {

TEST(TypeNames, NamespacesAreJoinedWithDotsAndLeftOutOfTheSimpleName) {
  EXPECT_EQ(TypeNameOf<Outer::Inner::Plain>().full, "Outer.Inner.Plain");
  EXPECT_EQ(TypeNameOf<Outer::Inner::Plain>().simple, "Plain");
  EXPECT_EQ(TypeNameOf<Hidden>().full, "Hidden") << "an anonymous namespace is not named";
  EXPECT_EQ(TypeNameOf<int>().simple, "int");
  EXPECT_EQ(TypeNameOf<Object>().full, "platform.Object");
}

// The arguments nest two deep, so shortening has to work at each level and not just on the
// outermost name.
TEST(TypeNames, TemplateArgumentsAreNamedTheSameWay) {
  using Nested = Outer::Inner::Pair<Outer::Inner::Plain, Outer::Inner::Pair<int, Hidden>>;
  EXPECT_EQ(TypeNameOf<Nested>().simple, "Pair<Plain, Pair<int, Hidden>>");
  EXPECT_EQ(TypeNameOf<Nested>().full, "Outer.Inner.Pair<Outer.Inner.Plain, Outer.Inner.Pair<int, Hidden>>");
}

TEST(TypeNames, APolymorphicObjectIsNamedByItsDynamicType) {
  Outer::Inner::Derived derived;
  const Outer::Inner::Base& base = derived;
  EXPECT_EQ(RuntimeTypeNameOf(base).simple, "Derived");
  EXPECT_EQ(TypeNameOf<Outer::Inner::Base>().simple, "Base");
}

TEST(TypeNames, DemangledNamesOfEveryShapeKeepOnlyTheLastQualifier) {
  // Qualifiers go separately inside and outside the brackets: "A::B<C::D*, E const&>" loses A::
  // and C:: but keeps the star and the const&. In "A::B<C::D>::E" the last outer qualifier ends
  // after the brackets, so only E remains. The first row also closes "> >" up to ">>".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"std::vector<int, std::allocator<int> >", "vector<int, allocator<int>>"},
      {"A::B<C::D>::E", "E"},
      {"A::B<C::D*, E const&>", "B<D*, E const&>"},
      {"(anonymous namespace)::X::Y", "Y"},
  };
  for (const auto& [demangled, simple] : cases)
    EXPECT_EQ(detail::NamesFromDemangled(demangled).simple, simple) << demangled;
  // The full name drops nothing; its separators become dots inside the brackets too.
  EXPECT_EQ(detail::NamesFromDemangled("A::B<C::D>::E").full, "A.B<C.D>.E");
}

}  // namespace
}  // namespace platform
