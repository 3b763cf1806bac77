/*
 * Puts a request to the installed handler, or shows it as a modal QMessageBox while the handler is
 * empty. plainmessage goes through messagebox as well, so a handler answers its boxes too. The
 * handler is kept in a function-local static, which is built at its first use and so is ready
 * however early it is set.
 */
#include "ui/messagebox.h"

#include <QMessageBox>
#include <QPushButton>

#include "product.h"

namespace {

messagehandler& installedhandler() {
    static messagehandler handler;
    return handler;
}

msgresult showreal(QWidget* parent, const messagerequest& request) {
    QString prompt = request.prompt;
    // Pairs before lone CRs, so that "a\r\nb" gets one line break and not two.
    prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(request.icon == msgicon::stop ? QMessageBox::Critical : QMessageBox::NoIcon, request.caption, prompt,
                    QMessageBox::NoButton, parent);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = request.buttons == msgbuttons::okcancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(request.defaultbutton == msgresult::cancel && cancel ? cancel : ok);
    box.exec();
    // Whatever ends the box other than OK being its clicked button counts as cancel.
    return box.clickedButton() == static_cast<QAbstractButton*>(ok) ? msgresult::ok : msgresult::cancel;
}

}  // namespace

msgresult messagebox(QWidget* parent, const messagerequest& request) {
    if (installedhandler()) return installedhandler()(parent, request);
    return showreal(parent, request);
}

void plainmessage(QWidget* parent, const QString& prompt) {
    messagebox(parent, {prompt, QString::fromLatin1(product::apptitle), msgbuttons::ok, msgicon::none, msgresult::ok});
}

void setmessagehandler(messagehandler handler) { installedhandler() = std::move(handler); }
