/*
 * Answers a request for a message box through the installed handler if there is one, and otherwise
 * through a real modal QMessageBox. Both ways return the same result type, so callers cannot tell
 * them apart. The handler is one shared static, looked up at each call, so a new one takes effect
 * from the next box.
 */
#include "ui/message_box.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include "product.h"

namespace {

message_handler& installed_handler() {
    static message_handler handler;
    return handler;
}

msg_result show_real(QWidget* parent, const message_request& request) {
    QString prompt = request.prompt;
    // CR LF goes first: replacing lone CRs before it would turn one CR LF into two line breaks.
    prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(request.icon == msg_icon::stop ? QMessageBox::Critical : QMessageBox::NoIcon, request.caption,
                    prompt, QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = request.buttons == msg_buttons::ok_cancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    // With OK alone cancel is null, so a request for Cancel as the default falls back to OK.
    box.setDefaultButton(request.default_button == msg_result::cancel && cancel ? cancel : ok);
    // The focus ring is drawn around a button, inside what holds it: room for it on every side.
    const int ring = box.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ok);
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setContentsMargins(ring, ring, ring, ring);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? msg_result::ok : msg_result::cancel;
}

}  // namespace

msg_result message_box(QWidget* parent, const message_request& request) {
    if (installed_handler()) return installed_handler()(parent, request);
    return show_real(parent, request);
}

void plain_message(QWidget* parent, const QString& prompt) {
    message_box(parent,
                {prompt, QString::fromLatin1(product::app_title), msg_buttons::ok, msg_icon::none, msg_result::ok});
}

void set_message_handler(message_handler handler) { installed_handler() = std::move(handler); }
