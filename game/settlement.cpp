/*
 * Runs the result screen as one coroutine begun by Start. It waits for the animator to leave
 * SettlementStar, raises the count frame by frame towards percentageCompletion, then sets the End
 * trigger and picks the closing sound by the animator's Win flag. The score is read again each
 * frame, so changing it during the count moves the goal.
 */
#include "game/settlement.h"

#include "game/content_wait.h"
#include "game/game_sounds.h"

#include "platform/animation/animator.h"
#include "platform/scene/time.h"
#include "platform/ui/ui.h"

#include <string>
#include <utility>

LIPSTICK_REGISTER(Settlement, "Settlement");

namespace {
constexpr int kPointsPerTick = 5;
// The count-up of a full score takes at most 10 s, and it always moves.
constexpr float kMinSpeed = 10;
constexpr float kMaxSpeed = 100000;
}  // namespace

void Settlement::Start() { StartRoutine(SuccessfulEnd()); }

platform::Routine Settlement::SuccessfulEnd() {
  using platform::Require;
  // The count goes on without a missing bar or label; without the animator
  // it cannot start or end.
  const std::pair<const char*, bool> parts[] = {
      {"SettlementProgressBar_I_Image", SettlementProgressBar_I_Image.Alive()},
      {"SettlementProgressBar_I_ghosting_Image", SettlementProgressBar_I_ghosting_Image.Alive()},
      {"CountNum_Text", CountNum_Text.Alive()},
      {"CountNum_ghosting_Text", CountNum_ghosting_Text.Alive()},
  };
  for (const auto& [field, present] : parts)
    if (!present) platform::LogMissing(*this, field, "not set; the count is not shown there");

  // Wait out the intro; the information tested after a wait was read before it.
  platform::AnimatorStateInfo info = Require(m_Animator, "m_Animator").GetCurrentAnimatorStateInfo(0);
  ContentWait intro(*this, "m_Animator", "the intro SettlementStar to end");
  while (intro.Before(!info.IsName("SettlementStar"))) {
    info = Require(m_Animator, "m_Animator").GetCurrentAnimatorStateInfo(0);
    co_yield nullptr;
  }
  float counted = 0;
  for (;;) {
    const auto score = static_cast<float>(percentageCompletion);
    // A score of 0 or less ends here at once, with bars and labels untouched. Otherwise the final
    // number stays up for a frame before End is set.
    if (!(counted < score)) {
      Require(m_Animator, "m_Animator").SetTrigger("End");
      GameSounds::PlayEffect(m_Animator->GetBool("Win") ? GameSounds::kWin : GameSounds::kLose);
      co_return;
    }
    // Kept to see whether this frame passes a multiple of five: 4.6 to 5.4 goes from 0 to 1 and
    // ticks. A long frame from 4 to 16 still ticks only once.
    const int before = static_cast<int>(counted);
    counted += platform::Time::DeltaTime() * speed;
    // Cuts the overshoot: at speed 50 a frame of 0.1 s would take 86 to 91, past a score of 88.
    if (counted >= score) counted = score;
    // A tick for every five points counted.
    if (static_cast<int>(counted) / kPointsPerTick > before / kPointsPerTick)
      GameSounds::PlayEffect(GameSounds::kCountTick);
    for (platform::Image* bar : {SettlementProgressBar_I_Image.Get(), SettlementProgressBar_I_ghosting_Image.Get()})
      if (bar != nullptr) bar->SetFillAmount(counted / 100);
    // The label drops the fraction while the bars keep it: 87.9 shows as 87 with a fill of 0.879.
    const std::string shown = std::to_string(static_cast<int>(counted));
    for (platform::Text* label : {CountNum_Text.Get(), CountNum_ghosting_Text.Get()})
      if (label != nullptr) label->SetText(shown);
    co_yield nullptr;
  }
}

void Settlement::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("percentageCompletion", percentageCompletion);
  t.Field("m_Animator", m_Animator);
  t.Field("speed", speed, kMinSpeed, kMaxSpeed);
  t.Field("SettlementProgressBar_I_Image", SettlementProgressBar_I_Image);
  t.Field("SettlementProgressBar_I_ghosting_Image", SettlementProgressBar_I_ghosting_Image);
  t.Field("CountNum_Text", CountNum_Text);
  t.Field("CountNum_ghosting_Text", CountNum_ghosting_Text);
  t.Field("photo", photo);
}
