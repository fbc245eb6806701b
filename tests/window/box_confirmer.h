#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <vector>

namespace paytrans::test_support {

// What a test saw of one error box.
struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon;
  QList<QAbstractButton*> buttons;
  bool okButton;
  Qt::WindowModality modality;
};

// Confirms every message box that opens while it lives and keeps what it saw.
class BoxConfirmer {
 public:
  BoxConfirmer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible()) continue;
        seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons(),
                         box->button(QMessageBox::Ok) != nullptr, box->windowModality()});
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
      }
    });
    timer_.start(5);
  }
  const std::vector<SeenBox>& Seen() const { return seen_; }

 private:
  QTimer timer_;
  std::vector<SeenBox> seen_;
};

}  // namespace paytrans::test_support
