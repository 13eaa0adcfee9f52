#pragma once
// MP: keeps the screen's mouse pointer for its life and puts it back at its end.
#include <cstdint>

class MP {
public:
    // Saves the current pointer.
    MP();
    // Restores the saved pointer; never fails, and keeps a pending error.
    ~MP();
    MP(const MP&) = delete;
    MP& operator=(const MP&) = delete;

    void Pointer(int32_t shape);
    void Hourglass();

private:
    int32_t m_saved = 0;
};
