#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way the windows put a message box in front of the user, so that tests can answer it.
enum class msg_buttons { ok, ok_cancel };
enum class msg_icon { none, stop };
enum class msg_result { ok, cancel };

struct message_request {
    QString prompt;  // as the core gives it, line ends CR LF
    QString caption;
    msg_buttons buttons = msg_buttons::ok;
    msg_icon icon = msg_icon::none;
    msg_result default_button = msg_result::ok;
};

using message_handler = std::function<msg_result(QWidget* parent, const message_request& request)>;

// Shows the box modally and returns the button pressed.
msg_result message_box(QWidget* parent, const message_request& request);

// A prompt with the OK button alone, no icon, and the loader's title.
void plain_message(QWidget* parent, const QString& prompt);

// Replaces the real boxes (tests answer them); an empty handler restores the real ones.
void set_message_handler(message_handler handler);
