#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "util/error_log.h"
#include "test_support.h"

namespace {

class ErrorsTest : public qztest::AddInTest {};

int Inner() {
    vb::Frame frame("AddIn.GetRoutineType");
    frame.Step(5);
    vb::Raise(9, "", "VBIDE");
}

void Outer() {
    vb::Frame frame("AddIn.AddErrorHandling");
    frame.Step(12);
    Inner();
}

TEST_F(ErrorsTest, FramesBuildTheSourceChainOutermostFirst) {
    auto err = qztest::ErrorOf(Outer);
    EXPECT_EQ(err.number, 9);
    EXPECT_EQ(err.description, "Subscript out of range");
    EXPECT_EQ(err.source, "AddIn.AddErrorHandling(12):AddIn.GetRoutineType(5):VBIDE");
}

TEST_F(ErrorsTest, CppFailuresBecomeVbErrorNumbers) {
    EXPECT_EQ(qztest::ErrorOf([] { std::vector<int>().at(3); }).number, 9);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::overflow_error("x"); }).number, 6);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::bad_alloc(); }).number, 7);
    EXPECT_EQ(qztest::ErrorOf([] { throw std::invalid_argument("x"); }).number, 5);
}

TEST_F(ErrorsTest, ResumeNextLeavesTheFailurePendingAndGoesOn) {
    bool ran = false;
    EXPECT_FALSE(vb::ResumeNext(Outer));
    EXPECT_EQ(vb::Err().Number(), 9);
    EXPECT_TRUE(vb::ResumeNext([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST_F(ErrorsTest, ErrorLogShowsAndCopiesTheReport) {
    vb::Err().Set({5, "Invalid procedure call or argument", "A.B(3):C.D(1):", 0});
    Error::ErrorLog("frmQZAddIn.cmdOK_Click");
    const std::string expected =
        "An error has occurred.  Contact Varnel with the following information:\r\n\r\n\tFunction: "
        "frmQZAddIn.cmdOK_Click\r\n\r\n\tError Source: \r\n\t\tA.B(3)\r\n\t\tC.D(1)\r\n\t\t\r\n\r\n\tError "
        "Number: 5\r\n\r\n\tError Description: Invalid procedure call or argument\r\n\r\nTHIS INFORMATION HAS "
        "BEEN COPIED TO THE CLIPBOARD.";
    ASSERT_EQ(platform.box.shown.size(), 1u);
    EXPECT_EQ(platform.box.shown[0].text, expected);
    EXPECT_EQ(platform.box.shown[0].style, 16);
    EXPECT_EQ(platform.clipboard.text, expected);
    EXPECT_EQ(vb::Err().Number(), 0);
}

TEST_F(ErrorsTest, ReportEndsWithTheLastKnownLine) {
    auto msg = Error::ComposeReport("f", 1, "d", "src", 7);
    EXPECT_TRUE(msg.ends_with("CLIPBOARD.\tLast known line number: 7")) << msg;
}

TEST_F(ErrorsTest, SaveAndRestoreCarryAnErrorAndErrorLogForgetsIt) {
    vb::Err().Set({9, "Subscript out of range", "X", 0});
    Error::ErrorSave();
    vb::Err().Clear();
    Error::ErrorRestore();
    EXPECT_EQ(vb::Err().Number(), 9);
    EXPECT_EQ(vb::Err().Source(), "X");
    Error::ErrorLog("f");
    Error::ErrorRestore();
    EXPECT_EQ(vb::Err().Number(), 0);
    EXPECT_EQ(vb::Err().Description(), "");
}

TEST_F(ErrorsTest, ReplaceCharsOverflowsBeyondPosition32767) {
    EXPECT_EQ(Error::ReplaceChars("a:b", ":", "-"), "a-b");
    std::string longText(40000, 'x');
    longText += ':';
    auto err = qztest::ErrorOf([&] { Error::ReplaceChars(longText, ":", "-"); });
    EXPECT_EQ(err.number, 6);
    EXPECT_EQ(err.source, "Error.ReplaceChars(1):");
}

TEST_F(ErrorsTest, ClipboardFailureStillShowsTheBox) {
    struct BrokenClipboard : platform::Clipboard {
        void Clear() override { throw std::runtime_error("held"); }
        void SetText(std::string_view) override { throw std::runtime_error("held"); }
    } broken;
    platform::ScopedServices swap({&platform.settings, &platform.box, &broken, &platform.system,
                                   platform::ScriptedPlatform::TestApplication()});
    vb::Err().Set({5, "x", "y", 0});
    Error::ErrorLog("f");
    EXPECT_EQ(platform.box.shown.size(), 1u);
}

} // namespace
