#include "Application.h"
#include "Main.h"
#include "Platform.h"
#include "Probes.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"

#include <string_view>

// The text table holds its built-in texts before main runs.
int main(int argc, char** argv) {
  vantel::RegisterImageFormats();
  vantel::VantelApplication application(argc, argv);
  vantel::UseUserNumberFormat();
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--themed") vantel::RequestThemedLook(true);
  }
  vantel::TFrmVantel window;
  vantel::FrmVantel = &window;
  vantel::InstallProbes(window);
  window.show();
  return vantel::VantelApplication::exec();
}
