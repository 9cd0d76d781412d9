#pragma once

#include <QWidget>

#include "ui_form1.h"

class QKeyEvent;

namespace quillmar {

// The main window: banner with version, query and About pages, update and exit.
// Made inside a frame, it is that frame's content instead of a window of its own.
class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* frame = nullptr);

  void Button1Click();
  void Edit1KeyUp(const QKeyEvent& event);
  void Button2Click();
  void Button3Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fitStatusBar();
  void turnPage(int step);
  void showLookup();
  void showAddressToCopy(const QString& address);

  Ui::TForm1 ui_;
  int formBarHeight_ = 0;
};

}  // namespace quillmar
