#pragma once

// The drag look of one grid item: none, the drop target, and the two phases of the blink while
// spring loading counts down.
enum class DropTargetState { none, highlighted, blinkOn, blinkOff };
