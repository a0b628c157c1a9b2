//# allFunctionsCalledOnLoad
// (Put at the very top of swerve.js by the build, --extern-pre-js.) Much
// of the game's script runs as a run starts; the line above, a hint to
// Chromium's JavaScript engine, has it compile the whole script while it
// loads, away from the page's main thread, instead of each function on the
// main thread when first called. Other browsers read it as a comment.
