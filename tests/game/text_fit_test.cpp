// Every text of every stage, in every shipped language, on the reference
// screen and on the three phones: it fits its box, no word is broken across
// lines, and no two texts shown together overlap. The level screens are seen
// in play, with the win titles, and with the result screen's success and
// failure lines.
#include "app/check_levels.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/settlement.h"

#include "libs/services/localization/language_settings.h"
#include "libs/services/localization/localization_mgr.h"

#include "platform/animation/animator.h"
#include "platform/base/system.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/ui/font.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;

namespace {

const char* const kLanguages[] = {"English", "French", "German", "Spanish", "Japanese", "Hebrew"};

// Words: runs between spaces, cut where a line may break between two
// letters (between ideographs). A line broken inside a word makes one more.
int CountWords(std::u32string_view text) {
  int words = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U' ' || text[i] == U'\n') continue;
    if (i == 0 || text[i - 1] == U' ' || text[i - 1] == U'\n' || CanBreakBetween(text[i - 1], text[i])) ++words;
  }
  return words;
}

struct ShownText {
  std::string name;
  std::vector<Rect> lines;  // on the screen, in pixels
};

class TextFitTest : public ::testing::TestWithParam<const char*> {
 protected:
  TextFitTest() {
    EngineOptions options = testing_support::GameEngineOptions(user_);
    options.device = GetParam();
    engine_ = std::make_unique<Engine>(options);
  }
  ~TextFitTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  void Frames(int n) { engine_->RunFrames(n, 1.0f / 60); }

  // Shows or hides one of the level's screens, or a part of the result screen by its path.
  static void Show(const Ref<SceneObject>& screen, bool active, const char* part = nullptr) {
    Transform* t = screen ? screen->GetTransform() : nullptr;
    if (t != nullptr && part != nullptr) t = t->Find(part);
    ASSERT_NE(t, nullptr) << (part ? part : "a screen");
    t->GetSceneObject()->SetActive(active);
  }

  // Checks that every text drawn now fits and keeps its words whole, and
  // that no two overlap; `where` names the moment in failures.
  static void CheckShownTexts(const std::string& where) {
    std::vector<ShownText> shown;
    ForEachGraphic([&](const UiVisit& v) {
      const auto* text = dynamic_cast<const Text*>(&v.graphic);
      if (text == nullptr || v.state.alpha <= 0 || text->GetText().empty()) return;
      const std::string name = where + " " + text->GetSceneObject()->Name() + " '" + text->GetText() + "'";
      const float scale = v.state.canvasScale;
      const int size = text->FittedFontSize(scale);
      const std::string face = text->GetFont() + (text->GetFontStyle() == FontStyle::Bold ? "-Bold" : "");
      Font* font = Font::Get(face, std::max(1, Mathf::RoundToInt(static_cast<float>(size) * scale)));
      ASSERT_NE(font, nullptr) << name;
      const Vector2 box = text->GetRectTransform()->LocalRect().Size() * scale;
      const auto lines = text->Layout();
      constexpr float kSlack = 1;  // pixels
      int words = 0;
      ShownText placed{name, {}};
      const Rect rect = v.state.frame.ScreenRect();
      for (const TextLine& line : lines) {
        EXPECT_LE(line.width, box.x + kSlack) << name << ": a line runs over its box";
        words += CountWords(line.text);
        // The line's ink, from a little below the baseline to the cap height.
        const float lineHeight = font->LineHeight();
        placed.lines.push_back(
            {rect.x + line.pen.x, rect.y + line.pen.y - 0.2f * lineHeight, line.width, 0.95f * lineHeight});
      }
      EXPECT_LE(static_cast<float>(lines.size()) * font->LineHeight() * text->LineSpacing(), box.y + kSlack)
          << name << ": " << lines.size() << " lines do not fit the box's height";
      EXPECT_EQ(words, CountWords(DecodeUtf8(text->GetText()))) << name << ": a word is broken across lines";
      shown.push_back(std::move(placed));
    });
    for (size_t a = 0; a < shown.size(); ++a) {
      for (size_t b = a + 1; b < shown.size(); ++b) {
        // A ghost text sits behind its own text on purpose.
        if (shown[a].name.find("Ghost") != std::string::npos || shown[b].name.find("Ghost") != std::string::npos)
          continue;
        for (const Rect& p : shown[a].lines)
          for (const Rect& q : shown[b].lines) {
            const float across = std::min(p.XMax(), q.XMax()) - std::max(p.XMin(), q.XMin());
            const float up = std::min(p.YMax(), q.YMax()) - std::max(p.YMin(), q.YMin());
            EXPECT_FALSE(across > 1 && up > 1) << shown[a].name << " overlaps " << shown[b].name;
          }
      }
    }
  }

  std::filesystem::path user_ = testing_support::MakeTempFolder("lipstick-text-fit");
  std::unique_ptr<Engine> engine_;
};

TEST_P(TextFitTest, EveryTextFitsItsBoxWithWholeWordsAndApartFromItsNeighbours) {
  auto& stages = engine_->GetStages();
  for (const char* language : kLanguages) {
    LanguageSettings::SetLanguage(*ParseSystemLanguage(language));
    LocalizationMgr::Instance()->ReloadLocalization();
    for (int index = 0; index < stages.StageCount(); ++index) {
      const std::string where = std::string(language) + " " + stages.BuildList()[static_cast<size_t>(index)];
      SCOPED_TRACE(where);
      stages.Load(index);
      Frames(2);
      CheckShownTexts(where + " playing");
      const auto controls = app::StageComponents<GameControl>();
      if (controls.empty()) continue;  // the test stage
      GameControl& control = *controls.front();
      Show(control.sample, false);
      Show(control.win, true);
      Frames(1);
      CheckShownTexts(where + " won");
      Show(control.win, false);
      const Ref<SceneObject> result(control.settlement ? control.settlement->GetSceneObject() : nullptr);
      // As the flow shows it: the level label hidden, the popup grown in; then
      // each verdict in turn, with the screen's animator held still.
      if (const Ref<LevelUI> label = LevelUI::Current()) label->GetSceneObject()->SetActive(false);
      Show(result, true);
      Frames(50);
      control.settlement->m_Animator->SetEnabled(false);
      for (const char* verdict : {"UIRoot/Success", "UIRoot/Failure"}) Show(result, false, verdict);
      for (const char* verdict : {"UIRoot/Success", "UIRoot/Failure"}) {
        Show(result, true, verdict);
        Frames(1);
        CheckShownTexts(where + " result " + verdict);
        Show(result, false, verdict);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest, ::testing::Values("", "iphone-x", "iphone-14", "pixel-7"),
                         [](const auto& param) {
                           std::string name = *param.param ? param.param : "reference_720x1280";
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
