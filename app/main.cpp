// lipstick: the game and its developer commands.
#include "app/app_options.h"
#include "app/stop_signal.h"

#include "platform/base/system.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {
// Tells the page (web/lipstick.js) that the program ended without starting,
// so that it says so instead of loading on.
EM_JS(void, PageProgramFailed, (int status), {
  if (Module.lipstickFailed) Module.lipstickFailed(status);
});
}  // namespace
#endif

namespace {

// Parses the command line, checks what the parser cannot, then runs one command and returns its
// exit status. Usage errors return before a command starts.
int Run(int argc, char** argv) {
  app::StopSignal::Install();
  // Declared before the parser because CLI11 keeps references to these fields and fills them
  // during parse.
  app::AppOptions options;
#ifdef __EMSCRIPTEN__
  // In a browser, the page keeps this folder in IndexedDB (web/lipstick.js).
  options.userFolder = "/persist";
#endif
  CLI::App cli{"Lipstick: mix the shade each level asks for and see her wear it."};
  // At most one sub-command is accepted, so several can bind the same field, as demo, snapshot and
  // replay do with options.out. With none given, the game is played.
  cli.require_subcommand(0, 1);
  // The common options may come before or after the sub-command: each
  // sub-command hands the options it does not know to the program.
  cli.fallthrough();

  // Held as text and split into width and height after parsing, where a bad size gets its own
  // message.
  std::string screen;
  cli.add_option("--screen", screen, "Screen size in pixels, WxH (default 720x1280)");
  cli.add_option("--device", options.device,
                 "Take the screen and safe area of a phone: iphone-x (1125x2436, notched), iphone-14, pixel-7")
      ->check([](const std::string& name) {
        // A CLI11 check accepts the value by returning an empty string; other text is the error to
        // show.
        return platform::FindDeviceProfile(name) ? std::string() : "unknown device '" + name + "'";
      });
  cli.add_option("--data", options.assetsFolder, "The assets folder (resources/ and stages/)");
  cli.add_option("--user-dir", options.userFolder, "Where settings, saved photos and the cache are kept");
  cli.add_option("--lang", options.language,
                 "Play in this language from now on: English, French, German, Spanish, Japanese, Hebrew "
                 "(default: the one chosen before, else the device's)")
      ->check([](const std::string& name) {
        return platform::ParseSystemLanguage(name) ? std::string() : "unknown language '" + name + "'";
      });
  cli.add_flag("--no-ads", options.noAds, "Show no ads: neither the banner nor the interstitials between levels");
  cli.add_flag("--draw-every-frame", options.drawEveryFrame,
               "Headless, draw every frame, not only those that are read (slower; the same results)");

  auto* play = cli.add_subcommand("play", "Play the game (in a window where there is a display)");
  // The bounds are literals, repeated for snapshot and in the help texts, so a change in the
  // number of levels must reach all of them.
  play->add_option("--level", options.level, "Start at this level (1-7)")->check(CLI::Range(1, 7));
  play->add_option("--record", options.record, "Record the play (its frames, input and photos) into this file");
  auto* demo = cli.add_subcommand("demo", "Play every level headless and write photos and a report");
  demo->add_option("--out", options.out, "Output folder (default demo-output)");
  demo->add_flag("--screens", options.screens,
                 "Also save each level's screens (start, drag, lips, result) and a lost level's result");
  demo->add_option("--record", options.record,
                   "Record the demo's play of the seven levels (its frames, input and results) into this file");
  auto* check = cli.add_subcommand("check-levels", "Check that every level can be won with its own tools");
  check->add_flag("--rules", options.printRules,
                  "Print the mix rules as JSON (what tools/make_levels.py reads) and check nothing");
  auto* snapshot = cli.add_subcommand("snapshot", "Render a stage headless after some frames into a PNG");
  // The option is kept in a variable so that --level below can exclude it: giving both is a parse
  // error.
  auto* stage = snapshot->add_option("--stage", options.stage, "Stage name or build index (0-6 are the levels)");
  snapshot->add_option("--level", options.snapshotLevel, "The level to render (1-7), as play counts them")
      ->check(CLI::Range(1, 7))
      ->excludes(stage);
  snapshot->add_option("--frames", options.frames, "Frames to run first")->check(CLI::Range(1, 100000));
  // Required, so the default folder chosen further down never stands in for the PNG name.
  snapshot->add_option("--out", options.out, "PNG file to write")->required();
  snapshot->add_flag("--finish", options.finish,
                     "Press the level's finish key (Space) in the first frame, to see the end of the level");

  auto* soak = cli.add_subcommand("soak", "Play many levels in one process and report memory and live objects");
  soak->add_option("--levels", options.levels, "Levels to play (default 1000)")->check(CLI::Range(1, 10000000));
  soak->add_option("--every", options.every, "Levels between reports (default 100)")->check(CLI::Range(1, 10000000));

  auto* replay = cli.add_subcommand("replay", "Play a recording back headless and write its result photos");
  replay->add_option("FILE", options.recording, "A recording made by play --record")->required();
  replay->add_option("--out", options.out, "Output folder (default replay-output)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help and --version end well; every usage error has one exit code.
    const int printed = cli.exit(error);
    // CLI11 reports help and version by throwing too; exit prints the text and gives 0 for them.
    // Its various nonzero codes all become kUsageError.
    return printed == 0 ? 0 : app::kUsageError;
  }

  // Counts the option rather than comparing values, so an explicit `play --level 1` is told apart
  // from no choice at all.
  options.levelChosen = play->count("--level") > 0;
  // The parser only forbids giving both options; that one of them is there has to be checked here.
  // A snapshotLevel of 0 means not given, as the range starts at 1.
  if (*snapshot && options.stage.empty() && options.snapshotLevel == 0) {
    std::fprintf(stderr, "snapshot: give the stage, as --level N (1-7) or --stage INDEX|NAME\n");
    return app::kUsageError;
  }
  // Turns the 1-based level into the 0-based build index, as text: --level 3 becomes stage "2".
  if (options.snapshotLevel > 0) options.stage = std::to_string(options.snapshotLevel - 1);
  // Without --screen the width and height in the options stay as they were.
  if (!screen.empty()) {
    auto size = app::ParseScreenSize(screen);
    if (!size) {
      std::fprintf(stderr,
                   "--screen: expected WxH such as 720x1280, each side %d to %d (what a phone shows), got '%s'\n",
                   app::kMinScreenSize, platform::Texture2D::kMaxSize, screen.c_str());
      return app::kUsageError;
    }
    options.screenWidth = size->first;
    options.screenHeight = size->second;
  }

  // Each command's own default output folder (options bound to one variable
  // cannot each carry a default).
  if (options.out.empty()) options.out = *replay ? "replay-output" : "demo-output";
  try {
    // A sub-command converts to true when it was parsed, so at most one of these tests holds.
    if (*demo) return app::RunDemo(options);
    if (*check) return app::RunCheckLevels(options);
    if (*snapshot) return app::RunSnapshot(options);
    if (*soak) return app::RunSoak(options);
    if (*replay) return app::RunReplay(options);
    // Reached by `play` and by a command line without a sub-command.
    return app::RunPlay(options);
  } catch (const app::Stopped& stopped) {
    std::fprintf(stderr, "lipstick: stopped by signal %d\n", stopped.signal);
    // Since the stop arrives as an exception, the command's local objects have been destroyed by
    // the time its status is returned.
    return stopped.ExitStatus();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Run(argc, argv);
#ifdef __EMSCRIPTEN__
  // A 0 is not reported: in a browser RunFrameLoop returns 0 at once while its frames go on, so
  // main can end with the game still running.
  if (status != 0) PageProgramFailed(status);
#endif
  return status;
}
