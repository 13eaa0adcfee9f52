#pragma once
// The add-in's Screen object fed from the desktop: the screen's size and
// scale for the windows' layout, and its mouse pointer shown as the
// application's override cursor (the hourglass as the busy cursor).
namespace qtservices {

// Reads the primary screen's size, pixel scale and system metrics into ui::Screen().
void ApplyScreenMetrics();

// Shows ui::Screen()'s mouse pointer for the life of the object.
class ScreenPointer {
public:
    ScreenPointer();
    ~ScreenPointer();
    ScreenPointer(const ScreenPointer&) = delete;
    ScreenPointer& operator=(const ScreenPointer&) = delete;

private:
    bool m_overridden = false;
};

} // namespace qtservices
