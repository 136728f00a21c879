#include "Application.h"
#include "Exporter.h"
#include "Main.h"
#include "Probes.h"
#include "imagefiles/BmpConvert.h"
#include "support/FoncUtils.h"

// The text table holds its built-in texts before main runs.
int main(int argc, char** argv) {
  vantel::RegisterImageFormats();
  vantel::VantelApplication application(argc, argv);
  vantel::UseUserNumberFormat();
  vantel::TFrmVantel window;
  vantel::FrmVantel = &window;
  vantel::TFrmExport exportDialog(&window);
  vantel::FrmExport = &exportDialog;
  vantel::InstallProbes(window);
  window.show();
  return vantel::VantelApplication::exec();
}
