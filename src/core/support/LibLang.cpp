// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LibLang.h"

namespace vantel {

std::string LangAllImages;
std::string LangCommonImages;
std::string LangYes;
std::string LangNo;
std::string LangOk;
std::string LangCancel;
std::string LangWarning;
std::string LangError;
std::string LangInformation;
std::string LangConfirm;
std::string LangBackspace;
std::string LangTab;
std::string LangEscape;
std::string LangEnter;
std::string LangSpace;
std::string LangPageUp;
std::string LangPageDown;
std::string LangEnd;
std::string LangHome;
std::string LangLeft;
std::string LangUp;
std::string LangRight;
std::string LangDown;
std::string LangInsert;
std::string LangDelete;
std::string LangShift;
std::string LangCtrl;
std::string LangAlt;
std::string LangByte;
std::string LangBytes;
std::string LangKB;
std::string LangMB;
std::string LangGB;
std::string LangLoadError;
std::string LangSaveError;

void RestoreDefaultTexts() {
  LangAllImages = "Toutes les images";
  LangCommonImages = "Images les plus courantes";
  LangYes = "&Oui";
  LangNo = "&Non";
  LangOk = "Ok";
  LangCancel = "Annuler";
  LangWarning = "Avertissement";
  LangError = "Erreur";
  LangInformation = "Information";
  LangConfirm = "Confirmation";
  LangBackspace = "RetArr";
  LangTab = "Tab";
  LangEscape = "Echap";
  LangEnter = "Entrée";
  LangSpace = "Espace";
  LangPageUp = "PagePréc";
  LangPageDown = "PageSuiv";
  LangEnd = "Fin";
  LangHome = "Origine";
  LangLeft = "Gauche";
  LangUp = "Haut";
  LangRight = "Droite";
  LangDown = "Bas";
  LangInsert = "Ins";
  LangDelete = "Suppr";
  LangShift = "Maj+";
  LangCtrl = "Ctrl+";
  LangAlt = "Alt+";
  LangByte = "octet";
  LangBytes = "octets";
  LangKB = "Ko";
  LangMB = "Mo";
  LangGB = "Go";
  LangLoadError = "Impossible d'ouvrir l'image dans le fichier \"%s\"";
  LangSaveError = "Impossible d'enregistrer l'image dans le fichier \"%s\"";
}

namespace {

// The defaults are in place before any code of the program reads the table,
// like every other static initialisation of this library.
const bool kDefaultsLoaded = (RestoreDefaultTexts(), true);

}  // namespace

void SetEnglishTexts() {
  LangYes = "&Yes";
  LangNo = "&No";
  LangConfirm = "Confirm";
  LangInformation = "Information";
  LangEnter = "Enter";
  LangAllImages = "All images";
  LangCommonImages = "Common images";
  LangLoadError = "Unable to load image in file \"%s\" !";
  LangSaveError = "Unable to save image in file \"%s\" !";
}

std::string FormatWithText(const std::string& format, const std::string& argument) {
  const std::size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  std::string result = format;
  result.replace(at, 2, argument);
  return result;
}

}  // namespace vantel
