#pragma once

#include "support/LoopMountedVolume.h"

// A small ext4 volume with 128-byte inodes, which keep no birth times (as NFS and many
// user-space file systems keep none either). Its inodes still keep generation numbers.
class BirthlessVolume : public LoopMountedVolume
{
public:
    BirthlessVolume();
};
