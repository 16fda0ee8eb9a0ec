// Planted: the uninstall data reaching up into the installer, which writes it.
#pragma once
#include "install/whole_files.h"
