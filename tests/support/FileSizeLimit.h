#pragma once

class QProcess;

// Makes process start where no file can grow: its file size limit is 0 and SIGXFSZ is ignored,
// so every write to a regular file fails with EFBIG, as on a full disk, and no root is needed.
// Call before starting it.
void limitFileSizeToZero(QProcess &process);
