#pragma once
// The jobs a player has finished, kept in the settings store so that level select can show a star
// on their tiles, today and the next time the game starts. One int under "FinishedJobs": bit i
// set for the level of index i. Nothing else is stored with it, and no other key is touched.

// Whether the level of that index has been finished at least once.
bool isJobFinished(int levelIndex);
// Notes the level as finished; writes the store only the first time.
void markJobFinished(int levelIndex);
