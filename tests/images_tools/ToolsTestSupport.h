#pragma once
#include "TestFiles.h"
#include "framework/core/Ref.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

class FolderItem;

namespace ToolsTest {

struct Alert {
    QString heading;
    QString explanation;
};

// Gallery settings at their defaults, alerts collected instead of shown.
void Reset(std::vector<Alert> *alerts = nullptr);

using TestSupport::Entries;
using TestSupport::Identify;
using TestSupport::IdentifyFormat;
using TestSupport::Item;
using TestSupport::MakeImage;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

} // namespace ToolsTest
