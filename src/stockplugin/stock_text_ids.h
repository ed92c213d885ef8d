// The stock library's string ids by name: its own table (strings/*.inc), looked up through its
// own instance; the program's strings of the same numbers are other texts.
#pragma once
#include <cstdint>

enum : std::uint32_t {
  // Built-in default stocks: properties, material and alloy, size, dimensions.
  kTextSheetDefaultProperties = 1,
  kTextSheetDefaultMaterial = 2,
  kTextSheetDefaultSize = 3,
  kTextSheetDefaultDimensions = 4,
  kTextPlateDefaultProperties = 5,
  kTextPlateDefaultMaterial = 6,
  kTextPlateDefaultSize = 7,
  kTextPlateDefaultDimensions = 8,
  // Settings sections and keys.
  kTextIniName = 16,           // "\VARENLOK.INI"
  kTextDimensionSection = 17,  // "dimension"
  kTextSheetSection = 18,      // "sheet", also the word of every description
  kTextMaterialKey = 19,
  kTextPropertiesKey = 20,
  kTextSizeKey = 21,
  kTextSheetName = 22,         // "Sheet": the Stock Type line and the dimension key
  kTextDirectoriesSection = 23,
  kTextVendorsSection = 25,
  kTextVendorKey = 26,
  kTextPlateName = 27,         // "Plate"
  kTextPlateSection = 28,      // "plate"
  kTextFabricatorKey = 29,
  // Formats of the lists, fields and messages.
  kTextSizeFormat = 500,            // "%d%s x %d%s"
  kTextInchNumberFormat = 501,      // "%8.4f"
  kTextMillimetreNumberFormat = 502,  // "%8.2f"
  kTextNotStockedMessage = 503,     // "%s does not stock %s %s%s."
  kTextSizeSuffix = 504,            // " in %s"
  kTextInchThickness = 505,         // "%05.4f\""
  kTextMillimetreThickness = 506,   // "%03.2fmm"
  kTextGaugeFormat = 507,           // "%2u Ga."
  kTextInchMark = 1012,
  kTextMillimetreMark = 1013,
  kTextCannotFindFabricator = 1024,
  kTextNoDefaultMatch = 1025,
  kTextWarningCaption = 1026,
};
