#pragma once

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

#include "catalogue_entries.h"
#include "lookup.h"
#include "named_child.h"
#include "tform1.h"

// A catalogue entry as the window shows it, by its number.
inline QString entry(int number) { return QString::fromUtf8(quillmar::testing::entry(number)); }
inline const QString kNotFound = QString::fromUtf8(quillmar::kNotFoundMessage);

inline bool onX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The base of the window's test suites: each test function gets a window of
// its own, shown as the program shows it, and finds its controls by their
// names in the form.
class ShownWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // On an X display with no window manager nothing makes a window active.
  void init() {
    form_ = std::make_unique<quillmar::TForm1>();
    form_->show();
    QVERIFY(onX() ? QTest::qWaitForWindowExposed(form_.get()) : QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

 protected:
  std::unique_ptr<quillmar::TForm1> form_;

  template <class T>
  T* child(const char* name) { return namedChild<T>(*form_, name); }
  QLineEdit* edit() { return child<QLineEdit>("Edit1"); }
  QPlainTextEdit* result() { return child<QPlainTextEdit>("Memo_show"); }
  QStringList resultLines() { return result()->toPlainText().split(QLatin1Char('\n')); }

  // The form's own controls, without those Qt makes inside them.
  QList<QWidget*> formControls() {
    QList<QWidget*> controls;
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) controls << w;
    }
    return controls;
  }
};
