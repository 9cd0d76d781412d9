#pragma once

#include <QTest>

#include "quillmar_application.h"

// A test's main that runs it under the program's own application, as the
// program's windows run: its skin, icon and Qt's texts in Chinese.
#define QUILLMAR_TEST_MAIN(TestObject) \
  QTEST_MAIN_WRAPPER(TestObject, quillmar::QuillmarApplication app(argv[0]); app.setAttribute(Qt::AA_Use96Dpi, true);)
