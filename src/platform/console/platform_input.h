/* The console's input remembers nothing between events: its SDL reports
 * each button as it is pressed and released. */
#ifndef SWERVE_PLATFORM_INPUT_H
#define SWERVE_PLATFORM_INPUT_H

struct PlatformInput {
};

#endif
