#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way the windows put a message box in front of the user, so that tests can answer it.
enum class msgbuttons { ok, okcancel };
enum class msgicon { none, stop };
enum class msgresult { ok, cancel };

struct messagerequest {
    QString prompt;  // as the core gives it, line ends CR LF
    QString caption;
    msgbuttons buttons = msgbuttons::ok;
    msgicon icon = msgicon::none;
    msgresult defaultbutton = msgresult::ok;
};

using messagehandler = std::function<msgresult(QWidget* parent, const messagerequest& request)>;

// Shows the box modally and returns the button pressed.
msgresult messagebox(QWidget* parent, const messagerequest& request);

// A prompt with the OK button alone, no icon, and the loader's title.
void plainmessage(QWidget* parent, const QString& prompt);

// Replaces the real boxes (tests answer them); an empty handler restores the real ones.
void setmessagehandler(messagehandler handler);
