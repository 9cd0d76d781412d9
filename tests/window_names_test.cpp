// The window as a screen reader meets it.
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "program_main.h"
#include "shown_window.h"

class WindowNamesTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  // What a screen reader hears: every control the keyboard reaches, and the
  // banner, has a name; a control a label names, the label's caption.
  void everyFocusableControlIsNamed() {
    for (QWidget* w : formControls()) {
      const auto* label = qobject_cast<QLabel*>(w);
      const bool picture = label != nullptr && !label->pixmap().isNull();
      if (!(w->focusPolicy() & Qt::TabFocus) && !picture) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QVERIFY(a != nullptr);
      QVERIFY2(!a->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
      if (picture) QCOMPARE(int(a->role()), int(QAccessible::Graphic));
    }
    for (auto* label : form_->findChildren<QLabel*>()) {
      if (label->buddy() == nullptr) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label->buddy());
      QCOMPARE(a->text(QAccessible::Name), label->text());
    }
  }

  void hiddenCatalogueIsNotReachable() {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child<QPlainTextEdit>("Memo_Data"));
    QVERIFY(a != nullptr);
    QVERIFY(a->state().invisible);
    QVERIFY(!a->state().focusable);
  }
};

QUILLMAR_TEST_MAIN(WindowNamesTest)
#include "window_names_test.moc"
