#pragma once
// The wait cursor, as scoped objects. While any WaitCursor lives the application shows the wait
// cursor, unless a NormalCursor (a pop-up, a dialog waiting for the user) is alive.
namespace vk::ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    // Ends this wait early (the destructor then does nothing).
    void release();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool active_ = true;
};

class NormalCursor {
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;
};

// Whether the wait cursor is showing now.
bool waitCursorShown();

} // namespace vk::ui
