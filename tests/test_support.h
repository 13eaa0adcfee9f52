#pragma once
// Shared test scaffolding: a scripted platform and fresh process-wide values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "errors/vb_error.h"
#include "platform/scripted.h"
#include "settings/globals.h"
#include "util/error_log.h"
#include "vbide/code.h"

namespace qztest {

// Every test that touches process-wide state derives from this.
class AddInTest : public ::testing::Test {
protected:
    AddInTest() { Reset(); }
    ~AddInTest() override { Reset(); }
    static void Reset() {
        ResetGlobals();
        vb::Err().Clear();
        vb::ResetUnwindChain();
        Error::ResetSavedError();
    }
    platform::ScriptedPlatform platform;
};

// The error a call raises (number 0 when it raises none), with its source chain.
inline vb::ErrorRecord ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return vb::ErrorFromException(std::current_exception());
    }
    return {};
}

// The module text as Lines gives it: "\n" in a fixture stands for CR LF, and
// the one that ends the last line goes.
inline std::string Crlf(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The whole text of a module, as Lines gives it.
inline std::string Text(vbide::CodeModule& module) {
    return module.Lines(1, module.CountOfLines());
}

} // namespace qztest
