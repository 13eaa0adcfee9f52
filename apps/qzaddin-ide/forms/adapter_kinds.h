#pragma once
// The adapter makers of each group of control kinds; each returns nullptr
// for a control of another kind.
#include <QWidget>
#include <memory>

#include "ui/controls/control.h"

namespace qzforms {

class ControlAdapter;
class FormView;

std::unique_ptr<ControlAdapter> MakeSimpleAdapter(FormView& view, ui::Control& control, QWidget* parent);
std::unique_ptr<ControlAdapter> MakeListAdapter(FormView& view, ui::Control& control, QWidget* parent);
std::unique_ptr<ControlAdapter> MakeListViewAdapter(FormView& view, ui::Control& control, QWidget* parent);
std::unique_ptr<ControlAdapter> MakeBarAdapter(FormView& view, ui::Control& control, QWidget* parent);
std::unique_ptr<ControlAdapter> MakeRichTextAdapter(FormView& view, ui::Control& control, QWidget* parent);

} // namespace qzforms
