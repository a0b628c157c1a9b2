#!/bin/sh
# Stands in for the console's launcher: records how the game started it.
{
    echo "launcher ran"
    echo "folder $(pwd -P)"
    echo "arguments $#"
} > "$SWERVE_LAUNCHER_RECORD"
