#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace veltrane::ui {

// A window that is built the first time it is needed: until then it costs no memory, no widgets
// and no connections, which matters for a program that mostly sits in the tray all day.
template <typename Window> class CreatedOnUse {
public:
    explicit CreatedOnUse(std::function<std::unique_ptr<Window>()> create)
        : m_create(std::move(create))
    {}

    Window& get()
    {
        if (!m_window)
            m_window = m_create();
        return *m_window;
    }
    // The window if it has been built, else null: for what only a built window has to follow.
    Window* ifCreated() const { return m_window.get(); }

private:
    std::function<std::unique_ptr<Window>()> m_create;
    std::unique_ptr<Window> m_window;
};

} // namespace veltrane::ui
