/* Where the desktop saves its pictures of the screen: the player's own
 * pictures folder, as the desktop names it (picture_saving.cpp). */
#ifndef SWERVE_PLAYERS_PICTURES_FOLDER_H
#define SWERVE_PLAYERS_PICTURES_FOLDER_H

enum { PicturesPathSize = 4096 };

/* The player's pictures folder, without a '/' at its end: what
 * `xdg-user-dir PICTURES` answers, unless it answers nothing, $HOME itself
 * (its answer when no pictures folder is set), something that is not a
 * full path, or fails; then $HOME/Pictures. Returns 0, or why there is
 * none (HOME is not a full path: xdg-user-dir's answers are made from it). */
const char *findPlayersPicturesFolder(char folder[PicturesPathSize]);

#endif
