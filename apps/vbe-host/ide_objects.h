#pragma once
// Our IDE stand-in as the VB6 IDE shows itself to an add-in: every object of
// the IDE object model answers IDispatch by its documented member names, in
// the documented argument order, failing with the numbers the IDE raises.
// One COM object stands for one IDE object for as long as someone holds it.
#include <string>
#include <vector>

#include "com_api.h"
#include "vbide/vbide.h"

namespace host {

// The root object (what OnConnection receives), with a reference for the caller.
// `mainWindow`: what VBE.MainWindow.HWnd gives.
IDispatch* ExposeVBE(vbide::VBE& vbe, HWND mainWindow);

// From now on, every call on the IDE's objects is counted and timed by member.
void CountCalls();
// "calls: N in T s", then one line per member, the most time first.
std::vector<std::string> CallCounts();

// COM objects of this host alive now (sinks and sources included), for tests.
long LiveHostObjects();
// Sinks advised on click sources and never unadvised (a source that goes
// releases its sinks, but a real IDE may keep its sources for ever).
long AdvisedSinks();

} // namespace host
