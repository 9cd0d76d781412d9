// The update button: the maker's page handed to the browser, or the address
// to copy where no browser takes it.
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "program_main.h"
#include "shown_window.h"
#include "stand_in_opener.h"

namespace {

constexpr auto kAddress = QUILLMAR_UPDATE_ADDRESS;

}  // namespace

class WindowUpdateTest : public ShownWindowTest {
  Q_OBJECT

 private slots:
  void updateOpensTheMakersPage() {
    const StandInOpener opener(0);
    auto* update = child<QPushButton>("Button2");
    QTest::mouseClick(update, Qt::LeftButton);
    QTest::mouseClick(update, Qt::LeftButton);
    QTRY_COMPARE(opener.opened(), (QStringList{kAddress, kAddress}));
    // Both hand-offs have settled once their processes are gone.
    QTRY_VERIFY(form_->findChild<QProcess*>() == nullptr);
    QVERIFY(form_->findChild<QMessageBox*>() == nullptr);
    QVERIFY(form_->isVisible());
  }

  // xdg-open present but finding no browser, or missing altogether.
  void updateWithoutABrowserShowsTheAddressToCopy_data() {
    QTest::addColumn<bool>("openerPresent");
    QTest::newRow("xdg-open finds no browser") << true;
    QTest::newRow("no xdg-open") << false;
  }
  void updateWithoutABrowserShowsTheAddressToCopy() {
    QFETCH(bool, openerPresent);
    const StandInOpener opener(3);
    if (!openerPresent) qputenv("PATH", QFile::encodeName(opener.dir.filePath(QStringLiteral("empty"))));
    child<QPushButton>("Button2")->click();
    QVERIFY(form_->isEnabled());  // the window does not wait for the hand-off
    QTRY_VERIFY(form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress")) != nullptr);
    auto* box = form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress"));
    QVERIFY(box->isVisible());
    QVERIFY(box->text().endsWith(QStringLiteral("\n\n") + kAddress));
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    box->accept();
    QTRY_VERIFY(form_->findChild<QMessageBox*>(QStringLiteral("UpdateAddress")) == nullptr);
    QVERIFY(form_->isVisible());
  }

  // Where xdg-open waits for the browser, the browser's own exit status
  // comes back once the page has long reached it.
  void browserEndingWithAnErrorLaterShowsNothing() {
    const StandInOpener opener(1, 4);
    child<QPushButton>("Button2")->click();
    QTRY_COMPARE(opener.opened(), QStringList{kAddress});
    // The hand-off has settled once its process is gone.
    QTRY_VERIFY_WITH_TIMEOUT(form_->findChild<QProcess*>() == nullptr, 20000);
    QVERIFY(form_->findChild<QMessageBox*>() == nullptr);
  }

  // The browser xdg-open starts lives on after the hand-off and after the
  // window, writing its log as browsers do.
  void browserOutlivesTheWindow() {
    const StandInOpener opener(0, 0, "for _ in $(seq 100); do [ -e go ] && break; sleep 0.1; done; "
                                     "echo log && echo log >&2 && : > lived");
    child<QPushButton>("Button2")->click();
    QTRY_COMPARE(opener.opened(), QStringList{kAddress});
    QTRY_VERIFY(form_->findChild<QProcess*>() == nullptr);
    form_.reset();
    QVERIFY(QFile(opener.dir.filePath(QStringLiteral("go"))).open(QIODevice::WriteOnly));
    QTRY_VERIFY(QFile::exists(opener.dir.filePath(QStringLiteral("lived"))));
  }
};

QUILLMAR_TEST_MAIN(WindowUpdateTest)
#include "window_update_test.moc"
