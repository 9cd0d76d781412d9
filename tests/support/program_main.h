#pragma once

#include <QTest>

#include "quillmar_application.h"

// A test's main that runs it under the program's own application, as the
// program's windows run: its skin, icon and Qt's texts in Chinese; at 96 DPI,
// as QTEST_MAIN would.
#define QUILLMAR_TEST_MAIN(TestObject)          \
  int main(int argc, char** argv) {             \
    quillmar::QuillmarApplication app(argv[0]); \
    app.setAttribute(Qt::AA_Use96Dpi, true);    \
    TestObject test;                            \
    return QTest::qExec(&test, argc, argv);     \
  }
