#pragma once
// The adapter makers of each group of control kinds; each returns nullptr
// for a control of another kind.
#include "platform/win32_api.h"

#include <memory>

#include "ui/controls/control.h"

namespace winforms {

class ControlAdapter;
class FormWindow;

std::unique_ptr<ControlAdapter> MakeSimpleAdapter(FormWindow& view, ui::Control& control, HWND parent);
std::unique_ptr<ControlAdapter> MakeListAdapter(FormWindow& view, ui::Control& control, HWND parent);
std::unique_ptr<ControlAdapter> MakeListViewAdapter(FormWindow& view, ui::Control& control, HWND parent);
std::unique_ptr<ControlAdapter> MakeBarAdapter(FormWindow& view, ui::Control& control, HWND parent);
std::unique_ptr<ControlAdapter> MakeRichTextAdapter(FormWindow& view, ui::Control& control, HWND parent);

} // namespace winforms
