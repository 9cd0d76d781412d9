#pragma once

#include <QObject>
#include <QString>

// The child of that name, or the test run ends saying which is missing.
template <class T>
T* namedChild(const QObject& parent, const char* name) {
  auto* w = parent.findChild<T*>(QString::fromLatin1(name));
  if (w == nullptr) qFatal("no %s named %s", T::staticMetaObject.className(), name);
  return w;
}
