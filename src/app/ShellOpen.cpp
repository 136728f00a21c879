#include "ShellOpen.h"

#include <QDesktopServices>

namespace vantel {

std::function<void(const QUrl& url)> ShellOpenHook;

void ShellOpen(const QString& target) {
  // A path becomes a file URL, an address stays as it is.
  const QUrl url = QUrl::fromUserInput(target, {}, QUrl::AssumeLocalFile);
  if (ShellOpenHook) {
    ShellOpenHook(url);
    return;
  }
  QDesktopServices::openUrl(url);
}

}  // namespace vantel
