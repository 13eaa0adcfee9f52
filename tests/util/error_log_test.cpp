// Module Error's reporter: the report, its box and clipboard copy, and the saved error.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "util/error_log.h"

namespace {

class ErrorLogTest : public qztest::AddInTest {};

TEST_F(ErrorLogTest, ErrorLogShowsAndCopiesTheReport) {
    vb::Err().Set({5, "Invalid procedure call or argument", "A.B(3):C.D(1):", 0});
    Error::ErrorLog("frmQZAddIn.cmdOK_Click");
    // Each colon in the source becomes a line break and two tabs, so the trailing colon of
    // "A.B(3):C.D(1):" leaves a last line holding just two tabs.
    const std::string expected =
        "An error has occurred.  Contact Varnel with the following information:\r\n\r\n\tFunction: "
        "frmQZAddIn.cmdOK_Click\r\n\r\n\tError Source: \r\n\t\tA.B(3)\r\n\t\tC.D(1)\r\n\t\t\r\n\r\n\tError "
        "Number: 5\r\n\r\n\tError Description: Invalid procedure call or argument\r\n\r\nTHIS INFORMATION "
        "HAS "
        "BEEN COPIED TO THE CLIPBOARD.";
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, expected);
    EXPECT_EQ(platform.box.shown[0].style, 16);
    EXPECT_EQ(platform.clipboard.text, expected);
    // Reporting also clears the current error, so its number is back to 0 afterwards.
    EXPECT_EQ(vb::Err().Number(), 0);
}

TEST_F(ErrorLogTest, ReportEndsWithTheLastKnownLine) {
    // The line number is joined on by a tab after the clipboard sentence, with no line break.
    auto msg = Error::ComposeReport("f", 1, "d", "src", 7);
    EXPECT_TRUE(msg.ends_with("CLIPBOARD.\tLast known line number: 7")) << msg;
}

TEST_F(ErrorLogTest, SaveAndRestoreCarryAnErrorAndErrorLogForgetsIt) {
    vb::Err().Set({9, "Subscript out of range", "X", 0});
    Error::ErrorSave();
    // Clearing here proves that the restored values come from the saved copy.
    vb::Err().Clear();
    Error::ErrorRestore();
    EXPECT_EQ(vb::Err().Number(), 9);
    EXPECT_EQ(vb::Err().Source(), "X");
    // Logging drops the saved copy too, so the second restore brings back number 0 and an empty
    // description.
    Error::ErrorLog("f");
    Error::ErrorRestore();
    EXPECT_EQ(vb::Err().Number(), 0);
    EXPECT_EQ(vb::Err().Description(), "");
}

TEST_F(ErrorLogTest, ReplaceCharsOverflowsBeyondPosition32767) {
    EXPECT_EQ(Error::ReplaceChars("a:b", ":", "-"), "a-b");
    // The colon lands at position 40001, past the signed 16-bit maximum of 32767, so the call
    // raises error 6, Overflow, instead of replacing it.
    std::string longText(40000, 'x');
    longText += ':';
    auto err = qztest::ErrorOf([&] { Error::ReplaceChars(longText, ":", "-"); });
    EXPECT_EQ(err.number, 6);
    EXPECT_EQ(err.source, "Error.ReplaceChars(1):");
}

TEST_F(ErrorLogTest, ClipboardFailureStillShowsTheBox) {
    struct BrokenClipboard : platform::Clipboard {
        void Clear() override { throw std::runtime_error("held"); }
        void SetText(std::string_view) override { throw std::runtime_error("held"); }
    } broken;
    // The recording box stays in place while the clipboard throws, so the check shows that
    // ErrorLog absorbs the exception. The swap takes the address of broken, which must therefore
    // be declared first to outlive it.
    platform::ScopedServices swap({&platform.settings, &platform.box, &broken, &platform.system,
                                   platform::ScriptedPlatform::TestApplication()});
    vb::Err().Set({5, "x", "y", 0});
    Error::ErrorLog("f");
    EXPECT_EQ(platform.box.shown.size(), 1u);
}

} // namespace
