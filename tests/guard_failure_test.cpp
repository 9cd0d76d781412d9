// What a start that cannot tell whether a copy runs says, on standard error
// and in its window, for each thing that can fail on either system.
#include "guard_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "window_texts.h"

namespace {

using Step = quillmar::GuardFailure::Step;

struct FailureCase {
  quillmar::GuardFailure failure;
  std::string logLine;
  std::string windowText;
};

std::string reason(int error) { return std::strerror(error); }

const std::string kCheckPlace = "，因此无法确认 Quillmar 是否已在运行。\n\n请检查该位置能否写入、磁盘是否已满，然后重新启动 Quillmar。";
const std::string kDeleteLock = "，因此无法确认 Quillmar 是否已在运行。\n\n请删除这个文件，然后重新启动 Quillmar。";

TEST(GuardFailure, SaysWhatFailedWhereAndWhatToDo) {
  const FailureCase cases[] = {
      {{Step::MakeFolder, "/tmp/quillmar-1000", EACCES},
       "cannot create /tmp/quillmar-1000: " + reason(EACCES),
       "无法创建文件夹 /tmp/quillmar-1000" + kCheckPlace},
      {{Step::TrustFolder, "/tmp/quillmar-1000", 0},
       "refusing /tmp/quillmar-1000: not a private directory of this user",
       "文件夹 /tmp/quillmar-1000 不是只属于您的私有文件夹，在其中无法安全地确认 Quillmar 是否已在运行。\n\n"
       "请删除这个文件夹，或者让它只属于您、只有您能写入，然后重新启动 Quillmar。"},
      {{Step::MakeLock, "/run/user/1000/com.karvost.quillmar.lock", EROFS},
       "cannot open the lock /run/user/1000/com.karvost.quillmar.lock: " + reason(EROFS),
       "无法在文件夹 /run/user/1000 中创建锁文件" + kCheckPlace},
      {{Step::OpenLock, "/run/user/1000/com.karvost.quillmar.lock", ELOOP},
       "cannot open the lock /run/user/1000/com.karvost.quillmar.lock: " + reason(ELOOP),
       "无法使用锁文件 /run/user/1000/com.karvost.quillmar.lock" + kDeleteLock},
      {{Step::TrustLock, "/run/user/1000/com.karvost.quillmar.lock", 0},
       "refusing the lock /run/user/1000/com.karvost.quillmar.lock: not a regular file of this user",
       "无法使用锁文件 /run/user/1000/com.karvost.quillmar.lock" + kDeleteLock},
      {{Step::Lock, "/run/user/1000/com.karvost.quillmar.lock", ENOLCK},
       "cannot lock /run/user/1000/com.karvost.quillmar.lock: " + reason(ENOLCK),
       "无法使用锁文件 /run/user/1000/com.karvost.quillmar.lock" + kDeleteLock},
      {{Step::MakeMutex, "title", 5},
       "cannot create the mutex \"title\" (error 5)",
       "无法创建防止重复运行的标记“title”（错误 5）。请重新启动电脑后再打开 Quillmar。"},
      {{Step::NameTaken, "title", 6},
       "another program holds the name \"title\" (error 6)",
       "另一个程序占用了 Quillmar 用来防止重复运行的名称“title”。请关闭其他程序，或重新启动电脑，然后再打开 Quillmar。"},
      {{Step::NoAnswer, "/run/user/1000/com.karvost.quillmar-2.lock", 0},
       "the lock /run/user/1000/com.karvost.quillmar-2.lock is held, but no Quillmar window answers",
       "锁文件 /run/user/1000/com.karvost.quillmar-2.lock 已被占用，但没有 Quillmar 窗口回应。\n\n"
       "请关闭占用它的程序，或重新登录，然后重新启动 Quillmar。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quillmar::logLine(c.failure), c.logLine);
    EXPECT_EQ(quillmar::windowText(c.failure), c.windowText) << c.logLine;
  }
}

}  // namespace
