#pragma once

#include "support/LoopMountedVolume.h"

// A small XFS volume: a disk that clones file data (reflink), whatever disk the tests run on.
class ReflinkVolume : public LoopMountedVolume
{
public:
    ReflinkVolume();
};
