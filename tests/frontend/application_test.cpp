/*
 * Scripted keys drive the menu application on an in-memory terminal, and the tests compare the
 * resulting screens, launches and model values. The fixture replaces the platform services with
 * callbacks that record into its own fields, so no program is started. Keys are queued first and
 * then consumed by the application's loop, while a hook on the terminal stores the screen text for
 * later searches. The application and its model survive from one run() to the next within a test,
 * so later steps build on earlier ones. Tests that change the model or the presence commands
 * directly must refresh the optimizer's availability themselves.
 */
#include "frontend/front_end_application.h"

#include "example_files.h"
#include "test_files.h"
#include "tui/keys.h"

#include <gtest/gtest.h>

namespace ziv::frontend {
namespace {

using test_support::example_text;
using test_support::read_file;
using test_support::TestDirectory;
using tui::alt_key;
using tui::function_key;
using tui::kb_down;
using tui::kb_enter;
using tui::kb_esc;
using tui::kb_space;
using tui::kb_tab;

// Member order matters here: app comes last because its constructor takes term and the callbacks
// from services(), which point back into this fixture. Destruction runs in reverse, so app also
// goes before the terminal and the lists it reports to.
class FrontEndTest : public ::testing::Test {
  protected:
    FrontEndTest() {
        // The screen is captured when the terminal is read, so a dialog that one key closes still
        // leaves its picture in screens.
        term.read_hook = [this](tui::MemoryTerminal& t) { screens.push_back(t.screen_text()); };
    }
    // The callbacks capture this, so a second application built from another call reports into the
    // same lists as app does.
    PlatformServices services() {
        PlatformServices s;
        s.launch = [this](const std::string& name) {
            launched.push_back(name);
            // Reading the parameter file inside the callback shows it as the started program would
            // find it; a write that came after the launch would go unnoticed if the test read the
            // file later.
            file_at_launch = read_file(dir.path() / "ZIV.PAR");
            // Tests set outcome before pressing a run key to choose how the pretended program
            // ends.
            return outcome;
        };
        s.show_failure = [this](const std::string& text) {
            failures.push_back(text);
            // The difference is 1 while the terminal is suspended for the child and 0 once it has
            // been resumed, which tells whether the message came before or after the resume.
            suspended_at_failure = term.suspends() - term.resumes();
        };
        s.parameter_file = (dir.path() / "ZIV.PAR").string();
        return s;
    }
    // Many key lists hold no Alt-X, so the tests count on app.run() also returning when the queue
    // is used up.
    void run(std::initializer_list<int> keys) {
        term.push_keys(keys);
        app.run();
    }
    // This searches every screen stored since the last clear, not just the latest, so a check that
    // something was not shown needs screens.clear() before the run.
    bool shown(const std::string& text) const {
        for (const auto& s : screens)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    }

    TestDirectory dir{"zivmenu"};
    tui::MemoryTerminal term;
    std::vector<std::string> screens;
    std::vector<std::string> launched;
    ProgramOutcome outcome;
    std::vector<std::string> failures;
    int suspended_at_failure = 0;
    std::string file_at_launch;
    FrontEndApplication app{term, services()};
};

TEST_F(FrontEndTest, StartStateOfTheCommands) {
    // The loop relies on the five lens commands having consecutive numbers; elsewhere cm_lens_1 +
    // 1 stands for Lens 2 for the same reason.
    for (int c = cm_lens_1; c <= cm_lens_5; ++c)
        EXPECT_FALSE(app.command_enabled(c));
    EXPECT_FALSE(app.command_enabled(cm_contact_lens));
    EXPECT_FALSE(app.command_enabled(cm_artificial_eye_lens));
    for (int c : {cm_object,
                  cm_lens_system,
                  cm_cornea,
                  cm_iris,
                  cm_eye_lens,
                  cm_retina,
                  cm_weight,
                  cm_standard,
                  cm_universal,
                  cm_interpretation_cornea,
                  cm_interpretation_iris,
                  cm_interpretation_eye_lens,
                  cm_interpretation_retina,
                  cm_interpretation_standard,
                  cm_interpretation_universal,
                  cm_options,
                  cm_about,
                  cm_run_lens_system,
                  cm_run_ray_tracer,
                  cm_run_optimizer,
                  tui::cm_quit,
                  tui::cm_menu})
        EXPECT_TRUE(app.command_enabled(c)) << c;
}

TEST_F(FrontEndTest, AboutDialogComesFirstAndClosesWithOk) {
    term.push_keys({kb_enter});
    app.show_about();
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(screens[0].find(" About "), std::string::npos);
    // Nothing is left in the queue, so the single Enter went to the dialog.
    EXPECT_EQ(term.pending_keys(), 0u);
}

TEST_F(FrontEndTest, F2WritesTheFreshModelAndRunsZiv2) {
    run({function_key(2), alt_key('x')});
    EXPECT_EQ(launched, std::vector<std::string>{"ZIV2.EXE"});
    // The untouched initial model must give exactly the text of the example file, which makes this
    // a check of all defaults and of the file format at once.
    EXPECT_EQ(file_at_launch, example_text("ZIV.PAR"));
    // One suspend and one resume show that the terminal was handed over once and taken back.
    EXPECT_EQ(term.suspends(), 1);
    EXPECT_EQ(term.resumes(), 1);
}

TEST_F(FrontEndTest, AltXEndsWithoutWritingAFile) {
    // The F2 behind Alt-X must stay unhandled, and leaving the program must not write the model
    // either.
    run({alt_key('x'), function_key(2)});
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ZIV.PAR"));
}

TEST_F(FrontEndTest, RunCommandsCapTheRaysForZiv1AndZiv3Only) {
    app.model().number_of_rays = 500;
    run({function_key(2)});
    // The padding in front of the number keeps 500 from matching the tail of a longer one such as
    // 1500.
    EXPECT_NE(file_at_launch.find("       500\r\n"), std::string::npos);
    EXPECT_EQ(app.model().number_of_rays, 500);
    run({function_key(1)});
    EXPECT_NE(file_at_launch.find("       100\r\n"), std::string::npos);
    // The cap changes the model itself and not just the written file, so a later ZIV2 run would
    // also start from 100.
    EXPECT_EQ(app.model().number_of_rays, 100);
    EXPECT_EQ(launched, (std::vector<std::string>{"ZIV2.EXE", "ZIV1.EXE"}));
}

TEST_F(FrontEndTest, F3SwitchesTheInterpretationEyeByTarget) {
    // This target needs Lens 1 and the contact lens; without both, F3 would be dimmed and the run
    // below would do nothing.
    app.enable_commands({cm_lens_1, cm_contact_lens});
    app.model().optimize_target = target_lens_and_contact_lens;
    // Setting the model directly bypasses the dialogs, so the state of the F3 command has to be
    // recomputed by hand.
    app.update_optimizer_availability();
    run({function_key(3)});
    EXPECT_EQ(app.model().use_interpretation_eye, 1);
    // The mirror text appears in the file just when the interpretation eye is in use, so it shows
    // that the flag was set before the file was written.
    EXPECT_NE(file_at_launch.find("'mirror retina'"), std::string::npos);
    app.model().optimize_target = target_eye_lens;
    app.update_optimizer_availability();
    run({function_key(3)});
    // The flag is still 1 from the first run, so this proves that F3 clears it as well as sets it.
    EXPECT_EQ(app.model().use_interpretation_eye, 0);
    EXPECT_EQ(file_at_launch.find("mirror"), std::string::npos);
}

TEST_F(FrontEndTest, DimmedF3DoesNothing) {
    app.model().optimize_target = target_artificial_eye_lens;
    // The artificial eye lens is absent at the start, so this target has no element to work on and
    // the update disables F3.
    app.update_optimizer_availability();
    run({function_key(3)});
    EXPECT_TRUE(launched.empty());
}

TEST_F(FrontEndTest, LensCommandOpensThePowerOrTheSurfaceDialog) {
    app.enable_commands({cm_lens_1 + 1});
    // The digit picks Lens 2 from the menu, and Esc leaves its dialog without storing. The initial
    // input_lens_power of 1 selects the dialog that asks for a power.
    run({alt_key('l'), '2', kb_esc});
    EXPECT_TRUE(shown("Symmetrical lens"));
    EXPECT_TRUE(shown("-1.0000"));
    // Without the clear, the next check would find the dialog of the first run and fail.
    screens.clear();
    app.model().input_lens_power = 0;
    run({alt_key('l'), '2', kb_esc});
    EXPECT_FALSE(shown("Symmetrical lens"));
    EXPECT_TRUE(shown("First part of lens"));
    EXPECT_TRUE(shown(" Lens parameters "));
}

TEST_F(FrontEndTest, ArtificialEyeLensIsAlwaysEditedBySurfaces) {
    app.enable_commands({cm_artificial_eye_lens});
    // input_lens_power still has its initial value 1 here, which would open the power dialog for
    // an ordinary lens.
    run({alt_key('l'), 'a', kb_esc});
    EXPECT_TRUE(shown("First part of artificial eye lens"));
}

TEST_F(FrontEndTest, LensSystemDialogSetsPresenceAndTheOptimizerKey) {
    // Tick Lens 2 and the contact lens, choose "None", OK.
    run({alt_key('l'), 's', kb_down, kb_space, 'c', kb_tab, 'n', kb_enter});
    EXPECT_TRUE(app.command_enabled(cm_lens_1 + 1));
    EXPECT_TRUE(app.command_enabled(cm_contact_lens));
    // Down moved off the first box before Space, so Lens 1 was never ticked.
    EXPECT_FALSE(app.command_enabled(cm_lens_1));
    EXPECT_FALSE(app.command_enabled(cm_eye_lens));
    EXPECT_FALSE(app.command_enabled(cm_artificial_eye_lens));
    // The initial target is the natural eye lens, which "None" has just removed, so OK must also
    // have refreshed the optimizer's state.
    EXPECT_FALSE(app.command_enabled(cm_run_optimizer));
    // Cancel changes nothing.
    run({alt_key('l'), 's', kb_space, kb_esc});
    // Space had ticked Lens 1 in the dialog, and Esc threw that tick away.
    EXPECT_FALSE(app.command_enabled(cm_lens_1));
}

TEST_F(FrontEndTest, OkWithoutChangesRoundsAndCancelKeepsEverything) {
    // The value has more decimals than the field shows, so a store can be told from no store: OK
    // writes back the text 1.2346, while Cancel leaves 1.23456.
    app.model().iris_parameters.radius = 1.23456;
    run({alt_key('e'), 'i', '7', kb_esc});
    EXPECT_EQ(app.model().iris_parameters.radius, 1.23456);
    EXPECT_EQ(app.model().iris_parameters.position, 3.0);
    run({alt_key('e'), 'i', kb_enter});
    EXPECT_EQ(app.model().iris_parameters.radius, 1.2346);
}

TEST_F(FrontEndTest, ObjectDialogIsRefusedWhileAFieldIsIncomplete) {
    // A lone minus sign is an unfinished number. The first Enter is refused with a message, the
    // second closes that message, and Esc leaves the dialog without a change.
    run({alt_key('o'), '-', kb_enter, kb_enter, kb_esc});
    EXPECT_TRUE(shown("Input does not conform to picture:"));
    EXPECT_EQ(app.model().object_plane.position, -102.3);
    run({alt_key('o'), '-', '9', kb_enter});
    // The typed characters replaced the old text of the field, and now that the number is complete
    // OK accepts it.
    EXPECT_EQ(app.model().object_plane.position, -9);
    // The picture plane has no position field of its own and takes over the object plane's
    // position on OK.
    EXPECT_EQ(app.model().picture_plane.position, -9);
}

TEST_F(FrontEndTest, StandardPresetOfTheEyeBringsBackTheNaturalLens) {
    // The test starts from an eye with the artificial lens in place of the natural one, so the
    // optimizer is dimmed for this target until the preset restores the lens.
    app.disable_commands({cm_eye_lens});
    app.enable_commands({cm_artificial_eye_lens});
    app.model().optimize_target = target_eye_lens;
    app.update_optimizer_availability();
    ASSERT_FALSE(app.command_enabled(cm_run_optimizer));
    // Down moves from the near state to the far state, which has index 1 and a front radius of
    // 10.0 for the eye lens.
    run({alt_key('e'), 's', kb_down, kb_enter});
    EXPECT_EQ(app.model().accommodation_index, 1);
    EXPECT_EQ(app.model().eye_lens_surfaces[1].radius, 10.0);
    EXPECT_TRUE(app.command_enabled(cm_eye_lens));
    EXPECT_FALSE(app.command_enabled(cm_artificial_eye_lens));
    // The test makes no update call after the preset, so the command itself must recompute the
    // optimizer's availability.
    EXPECT_TRUE(app.command_enabled(cm_run_optimizer));
    // The interpretation eye's preset changes no presence.
    app.disable_commands({cm_eye_lens});
    run({alt_key('i'), 's', kb_down, kb_enter});
    EXPECT_EQ(app.model().interpretation_accommodation_index, 1);
    EXPECT_FALSE(app.command_enabled(cm_eye_lens));
}

TEST_F(FrontEndTest, PowerDialogWithoutALensKeepsTheSurfacesAndSaysSo) {
    app.enable_commands({cm_lens_1});
    const TwoSurfaces before = app.model().lens_surfaces[1];
    // Power field emptied: power 0.
    run({alt_key('l'), '1', kb_tab, tui::kb_backspace, kb_enter, kb_enter});
    EXPECT_TRUE(shown("These values give no lens:"));
    // The copy taken before the dialog catches a store that writes one surface and then gives up.
    EXPECT_EQ(app.model().lens_surfaces[1], before);
}

TEST_F(FrontEndTest, FailedWriteIsShownStartsNothingAndKeepsTheModel) {
    PlatformServices s = services();
    // The missing directories make the write fail with the system error whose text is expected
    // below.
    s.parameter_file = (dir.path() / "no/such/dir/ZIV.PAR").string();
    // This second application shares the fixture's terminal and recorders, so its screens and
    // launches land in the same lists; app itself is not run in this test.
    FrontEndApplication other(term, s);
    other.model().number_of_rays = 77;
    term.push_keys({function_key(2), kb_enter, function_key(2)});
    other.run();
    EXPECT_TRUE(shown("ZIV.PAR cannot be written: No such file or directory"));
    EXPECT_TRUE(launched.empty());
    // The terminal must not be suspended before the file has been written, or the message box
    // would have no screen to appear on.
    EXPECT_EQ(term.suspends(), 0);
    EXPECT_EQ(other.model().number_of_rays, 77);
    // The message box closed with Enter, and the second F2 from the menu showed it again.
    int boxes = 0;
    bool in_box = false;
    for (const auto& s : screens) {
        const bool box =
            s.find("ZIV.PAR cannot be written: No such file or directory") != std::string::npos;
        // A box can stay on several stored screens, so just the step from absent to present
        // counts. Screens without, with, with, without and with the box add 0, 1, 0, 0 and 1,
        // which makes 2.
        boxes += box && !in_box;
        in_box = box;
    }
    EXPECT_EQ(boxes, 2);
}

TEST_F(FrontEndTest, FailedRunIsShownWhileTheScreenIsTheChilds) {
    run({function_key(2)});
    EXPECT_TRUE(failures.empty()); // a normal end returns at once
    outcome = {ProgramOutcome::Kind::exited, 1};
    run({function_key(2)});
    // The message drops the .EXE ending of the name that was passed to launch.
    EXPECT_EQ(failures, std::vector<std::string>{"ZIV2 ended with exit code 1"});
    // One suspend without its resume means the failure was reported before the menu took the
    // screen back.
    EXPECT_EQ(suspended_at_failure, 1);
    // Both runs resumed the terminal, the failed one included.
    EXPECT_EQ(term.resumes(), 2);
    EXPECT_EQ(app.model().number_of_rays, 20);
}

} // namespace
} // namespace ziv::frontend
