#pragma once
// Everything of the settings model in one include: the four modules'
// globals, their interface texts, the conversions, the settings registry and
// the interface pictures. Texts of a key this library has no accessor for:
// Localization::GetLocalizedString("Module.Name", builtInText).
#include "core/settings/InterfacePictures.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/TextCatalogue.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
