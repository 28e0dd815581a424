#pragma once
// The chapter a game task works in: its manager's (set before saved tasks
// resume), else the game in progress's; null without either.

class TChapter;
class TTask_base;

TChapter* TaskChapter(const TTask_base& task);
