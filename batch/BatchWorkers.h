#pragma once
// Every batch worker, for the command starters.
#include "batch/ChangeNameImages.h"
#include "batch/CustomIcons.h"
#include "batch/MakeCopyright.h"
#include "batch/MakeMini.h"
#include "batch/MakeMovie.h"
#include "batch/ModifyCreator.h"
#include "batch/ResizeImages.h"
#include "batch/RestoreAllImages.h"
