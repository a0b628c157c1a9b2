/* Standard input, output and error, made safe before anything else runs. */
#ifndef SWERVE_STANDARD_STREAMS_H
#define SWERVE_STANDARD_STREAMS_H

/* Called first thing in main. A launcher may start the game with descriptor
 * 0, 1 or 2 closed; the next file opened (the X server connection, the
 * frame buffer, a picture) would then take that number, and a library's
 * message meant for standard error would be written into it. Each closed
 * one is opened on /dev/null instead. */
void keepStandardStreamsOpen();

#endif
