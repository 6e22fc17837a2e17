#pragma once

#include <QString>

class QWidget;

namespace veltrane::ui::options {

// The messages the options dialog shows; replaceable so tests can answer them.
class OptionsMessages {
public:
    virtual ~OptionsMessages() = default;
    virtual void showError(QWidget* parent, const QString& message) = 0;
};

// The toolkit's own message box.
class QtOptionsMessages final : public OptionsMessages {
public:
    void showError(QWidget* parent, const QString& message) override;
};

} // namespace veltrane::ui::options
