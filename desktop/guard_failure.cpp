#include "guard_failure.h"

#include <cstring>

namespace quillmar {
namespace {

using Step = GuardFailure::Step;

constexpr const char* kRetry = "然后重新启动 Quillmar。";
constexpr const char* kCheckPlace = "请检查该位置能否写入、磁盘是否已满，";
constexpr const char* kDeleteFile = "请删除这个文件，";

// What the user reads when a place for the lock fails: what failed, that
// nothing can tell whether a copy runs, and what to do before trying again.
std::string cannotTell(const std::string& failed, const char* remedy) {
  return failed + "，因此无法确认 Quillmar 是否已在运行。\n\n" + remedy + kRetry;
}

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string withErrno(const std::string& what, const GuardFailure& failure) {
  return what + " " + failure.path + ": " + std::strerror(failure.systemError);
}

std::string windowsError(const GuardFailure& failure) { return " (error " + std::to_string(failure.systemError) + ")"; }

}  // namespace

std::string windowText(const GuardFailure& failure) {
  const std::string& path = failure.path;
  switch (failure.step) {
    case Step::MakeFolder: return cannotTell("无法创建文件夹 " + path, kCheckPlace);
    case Step::TrustFolder:
      return "文件夹 " + path + " 不是只属于您的私有文件夹，在其中无法安全地确认 Quillmar 是否已在运行。\n\n"
             "请删除这个文件夹，或者让它只属于您、只有您能写入，" + kRetry;
    // A read-only or full folder leaves no lock to delete.
    case Step::MakeLock: return cannotTell("无法在文件夹 " + folderOf(path) + " 中创建锁文件", kCheckPlace);
    case Step::OpenLock:
    case Step::TrustLock:
    case Step::Lock: return cannotTell("无法使用锁文件 " + path, kDeleteFile);
    case Step::MakeMutex:
      return "无法创建防止重复运行的标记“" + path + "”（错误 " + std::to_string(failure.systemError) +
             "）。请重新启动电脑后再打开 Quillmar。";
    // An object of another kind, or a mutex with no Quillmar window behind it.
    case Step::NameTaken:
      return "另一个程序占用了 Quillmar 用来防止重复运行的名称“" + path + "”。请关闭其他程序，或重新启动电脑，然后再打开 Quillmar。";
    case Step::NoAnswer:
      return "锁文件 " + path + " 已被占用，但没有 Quillmar 窗口回应。\n\n请关闭占用它的程序，或重新登录，" + kRetry;
  }
  return {};
}

std::string logLine(const GuardFailure& failure) {
  const std::string& path = failure.path;
  switch (failure.step) {
    case Step::MakeFolder: return withErrno("cannot create", failure);
    case Step::TrustFolder: return "refusing " + path + ": not a private directory of this user";
    case Step::MakeLock:
    case Step::OpenLock: return withErrno("cannot open the lock", failure);
    case Step::TrustLock: return "refusing the lock " + path + ": not a regular file of this user";
    case Step::Lock: return withErrno("cannot lock", failure);
    case Step::MakeMutex: return "cannot create the mutex \"" + path + "\"" + windowsError(failure);
    case Step::NameTaken: return "another program holds the name \"" + path + "\"" + windowsError(failure);
    case Step::NoAnswer: return "the lock " + path + " is held, but no Quillmar window answers";
  }
  return {};
}

}  // namespace quillmar
