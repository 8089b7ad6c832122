<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>quillet::About</name>
    <message>
        <source>A note from Quillet</source>
        <translation>Eine Notiz von Quillet</translation>
    </message>
    <message>
        <source>Programming by:</source>
        <translation>Programmierung:</translation>
    </message>
    <message>
        <source>The Quillet developers</source>
        <translation>Die Quillet-Entwickler</translation>
    </message>
    <message>
        <source>Quillet HomePage:</source>
        <translation>Quillet-Homepage:</translation>
    </message>
    <message>
        <source>Special Thanks to:</source>
        <translation>Besonderer Dank an:</translation>
    </message>
    <message>
        <source>You, for writing notes</source>
        <translation>Sie, für Ihre Notizen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
    </message>
    <message>
        <source>Free software, GNU GPL 3 or later. Your notes stay on this computer.</source>
        <translation>Freie Software, GNU GPL 3 oder neuer. Ihre Notizen bleiben hier.</translation>
    </message>
</context>
<context>
    <name>quillet::Application</name>
    <message>
        <source>Quillet cannot keep your notes in the folder &quot;%1&quot;: %2. Nothing there was read or changed. Make it a folder of your own that only you can open (for example with &quot;chmod 700&quot;), then start Quillet again.</source>
        <translation>Quillet kann Ihre Notizen nicht im Ordner &quot;%1&quot; aufbewahren: %2. Dort wurde nichts gelesen oder geändert. Machen Sie ihn zu einem eigenen Ordner, den nur Sie öffnen können (zum Beispiel mit &quot;chmod 700&quot;), und starten Sie Quillet dann erneut.</translation>
    </message>
    <message>
        <source>Quillet was ended while your latest changes could not be saved, and kept them in %1. They have not been loaded: to use them, end Quillet and copy that file over &quot;%2&quot;.</source>
        <translation>Quillet wurde beendet, während Ihre letzten Änderungen nicht gespeichert werden konnten, und hat sie in %1 aufbewahrt. Sie wurden nicht geladen: Um sie zu verwenden, beenden Sie Quillet und kopieren Sie diese Datei über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Quillet was ended while your latest changes could not be saved, and kept them in %1. They have not been loaded: to use them, end Quillet and copy the last of these files, the newest, over &quot;%2&quot;.</source>
        <translation>Quillet wurde beendet, während Ihre letzten Änderungen nicht gespeichert werden konnten, und hat sie in %1 aufbewahrt. Sie wurden nicht geladen: Um sie zu verwenden, beenden Sie Quillet und kopieren Sie die letzte dieser Dateien, die neueste, über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source> Daily copies of your notes are kept beside it, the newest as &quot;%1&quot;; to go back to one, quit Quillet and copy it over &quot;%2&quot;.</source>
        <translation> Tägliche Kopien Ihrer Notizen liegen daneben, die neueste als &quot;%1&quot;; um zu einer davon zurückzukehren, beenden Sie Quillet und kopieren Sie sie über &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Your notes file could not be read (%1). It was kept unchanged as &quot;%2&quot;; Quillet started with an empty store.</source>
        <translation>Ihre Notizdatei konnte nicht gelesen werden (%1). Sie wurde unverändert als &quot;%2&quot; aufbewahrt; Quillet wurde ohne Notizen gestartet.</translation>
    </message>
    <message>
        <source>Your notes file needed repair (%1). Every note was kept, numbered in its order with its password and reminder; the file as it was is kept as &quot;%2&quot;.</source>
        <translation>Ihre Notizdatei musste repariert werden (%1). Jede Notiz blieb erhalten, in ihrer Reihenfolge nummeriert, mit ihrem Passwort und ihrer Erinnerung; die Datei, wie sie war, ist als &quot;%2&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. Quillet keeps working and saves them as soon as it can.</source>
        <translation>Änderungen können nicht gespeichert werden: %1. Quillet arbeitet weiter und speichert sie, sobald es möglich ist.</translation>
    </message>
    <message>
        <source>Your notes file was replaced by one that cannot be read (%1). It was kept unchanged as &quot;%2&quot;; Quillet keeps the notes it shows and saves them in its place.</source>
        <translation>Ihre Notizdatei wurde durch eine ersetzt, die sich nicht lesen lässt (%1). Diese wurde unverändert als &quot;%2&quot; aufbewahrt; Quillet behält die angezeigten Notizen und speichert sie an ihrer Stelle.</translation>
    </message>
    <message>
        <source> The file as it was is kept as &quot;%1&quot;.</source>
        <translation> Die Datei, wie sie war, ist als &quot;%1&quot; aufbewahrt.</translation>
    </message>
    <message>
        <source>Your notes file was changed by another program and needed repair (%1). Every note was kept.</source>
        <translation>Ihre Notizdatei wurde von einem anderen Programm geändert und musste repariert werden (%1). Jede Notiz blieb erhalten.</translation>
    </message>
    <message>
        <source>The bar stays on screen: there is no notification area to hide it into.</source>
        <translation>Die Leiste bleibt auf dem Bildschirm: Es gibt kein Benachrichtigungsfeld, in das sie sich ausblenden ließe.</translation>
    </message>
    <message>
        <source>Quillet is writing a new note; save or cancel it, then import again. Nothing was imported.</source>
        <translation>In Quillet wird gerade eine neue Notiz geschrieben; speichern Sie sie oder brechen Sie sie ab und importieren Sie dann erneut. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>The bar shows fewer notes than are stored; restart Quillet, then import again. Nothing was imported.</source>
        <translation>Die Leiste zeigt weniger Notizen, als gespeichert sind; starten Sie Quillet neu und importieren Sie dann erneut. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>%1. Nothing was imported.</source>
        <translation>%1. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source> They are on the bar but could not be saved yet; Quillet keeps trying.</source>
        <translation> Sie sind auf der Leiste, konnten aber noch nicht gespeichert werden; Quillet versucht es weiter.</translation>
    </message>
    <message>
        <source>Your notes are synced through the folder &quot;%1&quot;.</source>
        <translation>Ihre Notizen werden über den Ordner &quot;%1&quot; abgeglichen.</translation>
    </message>
    <message>
        <source>Your notes were not synced through a folder.</source>
        <translation>Ihre Notizen wurden nicht über einen Ordner abgeglichen.</translation>
    </message>
    <message>
        <source>Your notes are no longer synced through the folder &quot;%1&quot;; they stay as they are here.</source>
        <translation>Ihre Notizen werden nicht mehr über den Ordner &quot;%1&quot; abgeglichen; sie bleiben hier, wie sie sind.</translation>
    </message>
</context>
<context>
    <name>quillet::CommandClient</name>
    <message>
        <source>%1/%2 is not Quillet&apos;s socket</source>
        <translation>%1/%2 ist nicht der Socket von Quillet</translation>
    </message>
    <message>
        <source>the socket in %1 cannot be reached</source>
        <translation>der Socket in %1 ist nicht erreichbar</translation>
    </message>
    <message>
        <source>Quillet cannot be reached</source>
        <translation>Quillet ist nicht erreichbar</translation>
    </message>
    <message>
        <source>the socket in %1 is served by another user</source>
        <translation>der Socket in %1 wird von einem anderen Benutzer bedient</translation>
    </message>
    <message>
        <source>the request cannot be sent</source>
        <translation>die Anfrage lässt sich nicht senden</translation>
    </message>
    <message>
        <source>Quillet does not answer</source>
        <translation>Quillet antwortet nicht</translation>
    </message>
    <message>
        <source>Quillet ended without answering</source>
        <translation>Quillet wurde beendet, ohne zu antworten</translation>
    </message>
    <message>
        <source>Quillet&apos;s answer is not one it gives</source>
        <translation>die Antwort ist keine, die Quillet geben würde</translation>
    </message>
</context>
<context>
    <name>quillet::CommandLine</name>
    <message>
        <source>Print this help and end.</source>
        <translation>Diese Hilfe anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Print the version and end.</source>
        <translation>Die Version anzeigen und beenden.</translation>
    </message>
    <message>
        <source>Bring the bar on screen, as &quot;Show me&quot; does; starts Quillet when it is not running.</source>
        <translation>Die Leiste auf den Bildschirm holen, wie es „Anzeigen“ tut; startet Quillet, wenn es nicht läuft.</translation>
    </message>
    <message>
        <source>Open the editor for a new note, as &quot;New&quot; does; starts Quillet when it is not running.</source>
        <translation>Den Editor für eine neue Notiz öffnen, wie es „Neu“ tut; startet Quillet, wenn es nicht läuft.</translation>
    </message>
    <message>
        <source>Hide the bar when it is on screen, show it otherwise.</source>
        <translation>Die Leiste ausblenden, wenn sie auf dem Bildschirm ist, sonst anzeigen.</translation>
    </message>
    <message>
        <source>Write every note into &lt;folder&gt;, a new or empty one: NNN.txt for a note&apos;s text, NNN.locked for a locked note (still sealed), NNN.reminder for its reminders.</source>
        <translation>Jede Notiz in &lt;Ordner&gt; schreiben, einen neuen oder leeren: NNN.txt für den Text einer Notiz, NNN.locked für eine gesperrte Notiz (weiterhin verschlüsselt), NNN.reminder für ihre Erinnerungen.</translation>
    </message>
    <message>
        <source>folder</source>
        <comment>the value of --export</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Add the notes in &lt;files&gt; after the last note: text files, .locked and .reminder files of an export, or a folder holding an export.</source>
        <translation>Die Notizen in &lt;Dateien&gt; hinter der letzten Notiz anfügen: Textdateien, .locked- und .reminder-Dateien eines Exports oder einen Ordner mit einem Export.</translation>
    </message>
    <message>
        <source>A sticky-notes bar at the edge of the screen. Without an option,
starts the bar (or does nothing when it runs already).</source>
        <translation>Eine Leiste mit Haftnotizen am Bildschirmrand. Ohne Option wird die
Leiste gestartet (oder nichts getan, wenn sie schon läuft).</translation>
    </message>
    <message>
        <source>files</source>
        <comment>the arguments of --import</comment>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>The files (or folders) for --import.</source>
        <translation>Die Dateien (oder Ordner) für --import.</translation>
    </message>
    <message>
        <source>[files...]</source>
        <translation>[Dateien...]</translation>
    </message>
    <message>
        <source>--import needs the files to import.</source>
        <translation>--import braucht die Dateien, die importiert werden sollen.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>--export needs a folder.</source>
        <translation>--export braucht einen Ordner.</translation>
    </message>
    <message>
        <source>Quillet needs a graphical desktop, but no X display is set (DISPLAY is empty).
Start it from your desktop session, or set DISPLAY.
</source>
        <translation>Quillet braucht eine grafische Arbeitsumgebung, aber es ist kein X-Display gesetzt (DISPLAY ist leer).
Starten Sie es aus Ihrer Desktop-Sitzung oder setzen Sie DISPLAY.
</translation>
    </message>
    <message>
        <source>%1; --show, --new and the others cannot reach this bar.</source>
        <translation>%1; --show, --new und die übrigen Optionen erreichen diese Leiste nicht.</translation>
    </message>
    <message>
        <source>Your notes file could not be read (%1); it was kept as &quot;%2&quot;. Nothing was done.</source>
        <translation>Ihre Notizdatei konnte nicht gelesen werden (%1); sie wurde als &quot;%2&quot; aufbewahrt. Es wurde nichts getan.</translation>
    </message>
    <message>
        <source>%1. Nothing was imported.</source>
        <translation>%1. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>The notes file could not be written. Nothing was imported.</source>
        <translation>Die Notizdatei konnte nicht geschrieben werden. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>Quillet is busy (a window of it waits for an answer); the request goes on when it is free.</source>
        <translation>Quillet ist beschäftigt (eines seiner Fenster wartet auf eine Antwort); die Anfrage wird fortgesetzt, sobald es frei ist.</translation>
    </message>
    <message>
        <source>the running Quillet gave an answer it does not know.</source>
        <translation>das laufende Quillet hat eine Antwort gegeben, die dieses Programm nicht kennt.</translation>
    </message>
    <message>
        <source>Quillet runs on this store in another session, which cannot be reached from here (another machine sharing the home folder?).</source>
        <translation>Quillet läuft mit dieser Notizdatei in einer anderen Sitzung, die von hier aus nicht erreichbar ist (ein anderer Rechner, der denselben persönlichen Ordner nutzt?).</translation>
    </message>
    <message>
        <source>Quillet cannot start: %1. It keeps your notes only in a folder that is yours alone.</source>
        <translation>Quillet kann nicht starten: %1. Es bewahrt Ihre Notizen nur in einem Ordner auf, der allein Ihnen gehört.</translation>
    </message>
    <message>
        <source>Give one of --show, --new, --toggle, --export, --import, --sync-folder and --no-sync at a time.</source>
        <translation>Geben Sie nur eine der Optionen --show, --new, --toggle, --export, --import, --sync-folder und --no-sync auf einmal an.</translation>
    </message>
    <message>
        <source>--sync-folder needs a folder.</source>
        <translation>--sync-folder braucht einen Ordner.</translation>
    </message>
    <message>
        <source>Sync the notes through &lt;folder&gt; from now on, as Options &gt; &quot;Sync Folder…&quot; does: a folder a file sync (Syncthing) carries between machines. Kept as this machine&apos;s choice.</source>
        <translation>Die Notizen von nun an über &lt;Ordner&gt; abgleichen, wie Optionen &gt; &quot;Sync-Ordner…&quot;: ein Ordner, den ein Dateiabgleich (Syncthing) zwischen Rechnern überträgt. Bleibt die Wahl dieses Rechners.</translation>
    </message>
    <message>
        <source>folder</source>
        <comment>the value of --sync-folder</comment>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Stop syncing the notes through a folder; they stay as they are on this machine.</source>
        <translation>Den Abgleich der Notizen über einen Ordner beenden; sie bleiben auf diesem Rechner, wie sie sind.</translation>
    </message>
</context>
<context>
    <name>quillet::DeleteCommands</name>
    <message>
        <source>Are you sure you want to delete all notes?</source>
        <translation>Möchten Sie wirklich alle Notizen löschen?</translation>
    </message>
</context>
<context>
    <name>quillet::Main</name>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be used as a wallpaper: it is not a BMP, JPEG, GIF or PNG picture of at most %2 pixels a side. The bar stays as it was.</source>
        <translation>&quot;%1&quot; kann nicht als Hintergrundbild verwendet werden: Es ist kein BMP-, JPEG-, GIF- oder PNG-Bild mit höchstens %2 Pixeln Seitenlänge. Die Leiste bleibt, wie sie war.</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Note panels</source>
        <translation>Notizfelder</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Nach oben blättern</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Nach unten blättern</translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. If Quillet ends now, they are lost. Choose Retry once the disk can take them again, or Exit Anyway to end without them.</source>
        <translation>Änderungen können nicht gespeichert werden: %1. Wenn Quillet jetzt beendet wird, gehen sie verloren. Wählen Sie „Wiederholen“, sobald der Datenträger sie wieder aufnehmen kann, oder „Trotzdem beenden“, um ohne sie zu beenden.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>About Me</source>
        <translation>Über Quillet</translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation>Nutzungsstatistik</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Hide me</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>BackColor of Panels</source>
        <translation>Hintergrundfarbe der Leiste</translation>
    </message>
    <message>
        <source>Wallpapers</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>Always On Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Autorun</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>3D Note&apos;s Border</source>
        <translation>3D-Rahmen der Notizen</translation>
    </message>
    <message>
        <source>Movable</source>
        <translation>Beweglich</translation>
    </message>
    <message>
        <source>BackColor of Notes</source>
        <translation>Hintergrundfarbe der Notizen</translation>
    </message>
    <message>
        <source>TextColor of Notes</source>
        <translation>Textfarbe der Notizen</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Show me</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Sync Folder…</source>
        <translation>Sync-Ordner…</translation>
    </message>
</context>
<context>
    <name>quillet::NoteExchange</name>
    <message>
        <source>There are no notes to export.</source>
        <translation>Es gibt keine Notizen zum Exportieren.</translation>
    </message>
    <message>
        <source>%1 cannot be made: %2.</source>
        <translation>%1 lässt sich nicht anlegen: %2.</translation>
    </message>
    <message>
        <source>%1 already holds exported notes (%2). Choose a new or empty folder; nothing was exported.</source>
        <translation>%1 enthält bereits exportierte Notizen (%2). Wählen Sie einen neuen oder leeren Ordner; es wurde nichts exportiert.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2.</source>
        <translation>%1 lässt sich nicht öffnen: %2.</translation>
    </message>
    <message>
        <source>%1/%2 cannot be written: %3. Nothing was exported.</source>
        <translation>%1/%2 lässt sich nicht schreiben: %3. Es wurde nichts exportiert.</translation>
    </message>
    <message>
        <source>Exported 1 note to %1.</source>
        <translation>1 Notiz nach %1 exportiert.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n notes to %1.</source>
        <translation>
            <numerusform>%n Notiz nach %1 exportiert.</numerusform>
            <numerusform>%n Notizen nach %1 exportiert.</numerusform>
        </translation>
    </message>
    <message>
        <source> Left out: note %1, locked but never sealed; open it in Quillet and save it to seal it, then export again.</source>
        <translation> Ausgelassen: Notiz %1, gesperrt, aber nie verschlüsselt; öffnen Sie sie in Quillet und speichern Sie sie, um sie zu verschlüsseln, und exportieren Sie dann erneut.</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>larger than a note can be (1 MiB)</source>
        <translation>größer, als eine Notiz sein kann (1 MiB)</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>kein UTF-8-Text</translation>
    </message>
    <message>
        <source>not a locked note (&quot;%1&quot; is out of place)</source>
        <translation>keine gesperrte Notiz (&quot;%1&quot; ist hier fehl am Platz)</translation>
    </message>
    <message>
        <source>not a locked note (no usable Verifier= line)</source>
        <translation>keine gesperrte Notiz (keine brauchbare Verifier=-Zeile)</translation>
    </message>
    <message>
        <source>not a locked note (no usable Sealed= line)</source>
        <translation>keine gesperrte Notiz (keine brauchbare Sealed=-Zeile)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a reminder record (&lt;date&gt; &lt;hh:mm:ss&gt;, NNN)</source>
        <translation>&quot;%1&quot; ist kein Erinnerungseintrag (&lt;Datum&gt; &lt;hh:mm:ss&gt;, NNN)</translation>
    </message>
    <message>
        <source>%1: holds no exported notes (NNN.txt, NNN.locked)</source>
        <translation>%1: enthält keine exportierten Notizen (NNN.txt, NNN.locked)</translation>
    </message>
    <message>
        <source>%1: no note file of the same name (.txt or .locked) is among those given</source>
        <translation>%1: unter den angegebenen Dateien ist keine gleichnamige Notiz-Datei (.txt oder .locked)</translation>
    </message>
    <message>
        <source>%1: belongs to more than one note file of the same name</source>
        <translation>%1: gehört zu mehr als einer gleichnamigen Notiz-Datei</translation>
    </message>
    <message>
        <source>no note files were given</source>
        <translation>es wurden keine Notiz-Dateien angegeben</translation>
    </message>
    <message>
        <source>Quillet keeps at most 999 notes; it holds %1, and %2 more would make %3. Nothing was imported.</source>
        <translation>Quillet verwaltet höchstens 999 Notizen; es enthält %1, und %2 weitere ergäben %3. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>The stored notes are not numbered 1 to %1 (note %2 is stored too), so new ones have no free number. Nothing was imported.</source>
        <translation>Die gespeicherten Notizen sind nicht von 1 bis %1 nummeriert (auch Notiz %2 ist gespeichert), daher gibt es für neue keine freie Nummer. Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>Imported 1 note as note %1.</source>
        <translation>1 Notiz als Notiz %1 importiert.</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n notes as notes %1 to %2.</source>
        <translation>
            <numerusform>%n Notiz als Notiz %1 bis %2 importiert.</numerusform>
            <numerusform>%n Notizen als Notizen %1 bis %2 importiert.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillet::NotePanel</name>
    <message>
        <source>Note %1: locked</source>
        <translation>Notiz %1: gesperrt</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>Note %1: %2, reminder</source>
        <translation>Notiz %1: %2, Erinnerung</translation>
    </message>
    <message>
        <source>Note %1: %2</source>
        <translation>Notiz %1: %2</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Gesperrt</translation>
    </message>
</context>
<context>
    <name>quillet::PasswordPrompt</name>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The password cannot be checked now: there is not enough memory to test it. Please try again in a moment.</source>
        <translation>Das Passwort kann gerade nicht geprüft werden: Es ist nicht genug Arbeitsspeicher frei, um es zu testen. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>The entered password isn&apos;t valid!</source>
        <translation>Das eingegebene Passwort ist ungültig!</translation>
    </message>
</context>
<context>
    <name>quillet::ReadEditCommands</name>
    <message>
        <source>The text of this note cannot be opened: what is stored for it is damaged or was changed outside Quillet. It is kept as it is; only Delete removes it, or a new text saved with Edit replaces it.</source>
        <translation>Der Text dieser Notiz lässt sich nicht öffnen: Was für sie gespeichert ist, ist beschädigt oder wurde außerhalb von Quillet geändert. Es bleibt unverändert erhalten; nur „Löschen“ entfernt es, oder ein neuer Text, mit „Bearbeiten“ gespeichert, ersetzt es.</translation>
    </message>
    <message>
        <source>The text of this note cannot be opened: what is stored for it is damaged or was changed outside Quillet. It is kept as it is. The editor opens empty; only saving a new text replaces the one that cannot be opened.</source>
        <translation>Der Text dieser Notiz lässt sich nicht öffnen: Was für sie gespeichert ist, ist beschädigt oder wurde außerhalb von Quillet geändert. Es bleibt unverändert erhalten. Der Editor öffnet sich leer; erst das Speichern eines neuen Textes ersetzt den, der sich nicht öffnen lässt.</translation>
    </message>
    <message>
        <source>The note cannot be opened now: there is not enough memory to unlock it. Please try again in a moment.</source>
        <translation>Die Notiz kann gerade nicht geöffnet werden: Es ist nicht genug Arbeitsspeicher frei, um sie zu entsperren. Bitte versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message>
        <source>Not found!</source>
        <translation>Nicht gefunden!</translation>
    </message>
</context>
<context>
    <name>quillet::ReminderTimer</name>
    <message>
        <source>This note is locked. Read it from the bar with its password.</source>
        <translation>Diese Notiz ist gesperrt. Lesen Sie sie über die Leiste mit ihrem Passwort.</translation>
    </message>
</context>
<context>
    <name>quillet::RemoteCommands</name>
    <message>
        <source>Quillet does not know that request.</source>
        <translation>Quillet kennt diese Anfrage nicht.</translation>
    </message>
</context>
<context>
    <name>quillet::SettingsStore</name>
    <message>
        <source>the file is not UTF-8 text</source>
        <translation>die Datei ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>a section header is malformed</source>
        <translation>eine Abschnittsüberschrift ist fehlerhaft</translation>
    </message>
    <message>
        <source>a line is neither a section nor a key</source>
        <translation>eine Zeile ist weder ein Abschnitt noch ein Schlüssel</translation>
    </message>
    <message>
        <source>a key name is malformed</source>
        <translation>ein Schlüsselname ist fehlerhaft</translation>
    </message>
    <message>
        <source>a quoted value is malformed</source>
        <translation>ein Wert in Anführungszeichen ist fehlerhaft</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; cannot be used: %2</source>
        <translation>der Ordner &quot;%1&quot; kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>the unreadable store file cannot be moved aside</source>
        <translation>die unlesbare Notizdatei lässt sich nicht beiseitelegen</translation>
    </message>
    <message>
        <source>cannot keep a copy of the notes file before repairing it</source>
        <translation>vor der Reparatur lässt sich keine Kopie der Notizdatei anlegen</translation>
    </message>
    <message>
        <source>a value was stored twice under one name</source>
        <translation>ein Wert war zweimal unter demselben Namen gespeichert</translation>
    </message>
    <message>
        <source>a note was stored under a name that is no number</source>
        <translation>eine Notiz war unter einem Namen gespeichert, der keine Zahl ist</translation>
    </message>
    <message>
        <source>the note numbers had gaps</source>
        <translation>die Notiznummern hatten Lücken</translation>
    </message>
    <message>
        <source>the reminder records had gaps</source>
        <translation>die Erinnerungseinträge hatten Lücken</translation>
    </message>
    <message>
        <source>a password lock belonged to no note</source>
        <translation>eine Passwortsperre gehörte zu keiner Notiz</translation>
    </message>
    <message>
        <source>cannot create the folder: %1</source>
        <translation>der Ordner lässt sich nicht anlegen: %1</translation>
    </message>
    <message>
        <source>it is a symbolic link, not a folder</source>
        <translation>es ist eine symbolische Verknüpfung, kein Ordner</translation>
    </message>
    <message>
        <source>it is not a folder</source>
        <translation>es ist kein Ordner</translation>
    </message>
    <message>
        <source>it belongs to another user</source>
        <translation>es gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot open the folder: %1</source>
        <translation>der Ordner lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>other users may write to it and it cannot be made private</source>
        <translation>andere Benutzer können hineinschreiben, und das lässt sich nicht abstellen</translation>
    </message>
    <message>
        <source>it is a symbolic link, not a file</source>
        <translation>es ist eine symbolische Verknüpfung, keine Datei</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a named pipe, not a file</source>
        <translation>es ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it is a device, not a file</source>
        <translation>es ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>it is a socket, not a file</source>
        <translation>es ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>cannot write the store: %1</source>
        <translation>die Notizdatei lässt sich nicht schreiben: %1</translation>
    </message>
    <message>
        <source>cannot replace the store: %1</source>
        <translation>die Notizdatei lässt sich nicht ersetzen: %1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>it is larger than %1</source>
        <translation>es ist größer als %1</translation>
    </message>
</context>
<context>
    <name>quillet::SingleInstance</name>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>%1 is not a folder of its own (a link or a file)</source>
        <translation>%1 ist kein eigenständiger Ordner (eine Verknüpfung oder eine Datei)</translation>
    </message>
    <message>
        <source>the folder %1 cannot be opened</source>
        <translation>der Ordner %1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>the folder %1 cannot be examined</source>
        <translation>der Ordner %1 lässt sich nicht prüfen</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another user</source>
        <translation>der Ordner %1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made private</source>
        <translation>der Ordner %1 lässt sich nicht privat machen</translation>
    </message>
    <message>
        <source>the lock file in %1 cannot be opened</source>
        <translation>die Sperrdatei in %1 lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>the lock file in %1 is not a file of yours</source>
        <translation>die Sperrdatei in %1 ist keine Datei, die Ihnen gehört</translation>
    </message>
    <message>
        <source>the lock file in %1 cannot be locked</source>
        <translation>die Sperrdatei in %1 lässt sich nicht sperren</translation>
    </message>
    <message>
        <source>the lock is not held</source>
        <translation>die Sperre wird nicht gehalten</translation>
    </message>
    <message>
        <source>%1/%2 is in the way</source>
        <translation>%1/%2 ist im Weg</translation>
    </message>
    <message>
        <source>the path of %1 is too long for a socket</source>
        <translation>der Pfad von %1 ist zu lang für einen Socket</translation>
    </message>
    <message>
        <source>no socket</source>
        <translation>kein Socket</translation>
    </message>
    <message>
        <source>the socket in %1 cannot be opened</source>
        <translation>der Socket in %1 lässt sich nicht öffnen</translation>
    </message>
</context>
<context>
    <name>quillet::SyncCommands</name>
    <message>
        <source>Your notes are synced through the folder &quot;%1&quot;. Choose another folder, or stop syncing them here? The notes stay as they are on this machine either way.</source>
        <translation>Ihre Notizen werden über den Ordner &quot;%1&quot; abgeglichen. Einen anderen Ordner wählen oder den Abgleich hier beenden? Die Notizen bleiben auf diesem Rechner in jedem Fall, wie sie sind.</translation>
    </message>
    <message>
        <source>Quillet cannot sync your notes through the folder &quot;%1&quot;: %2. Choose a folder of your own that only you can open.</source>
        <translation>Quillet kann Ihre Notizen nicht über den Ordner &quot;%1&quot; abgleichen: %2. Wählen Sie einen eigenen Ordner, den nur Sie öffnen können.</translation>
    </message>
    <message>
        <source>Your notes are not synced through the folder &quot;%1&quot; now: %2. They are kept here; start Quillet again once the folder is back, or choose another with Options &gt; &quot;Sync Folder…&quot;.</source>
        <translation>Ihre Notizen werden jetzt nicht über den Ordner &quot;%1&quot; abgeglichen: %2. Sie bleiben hier erhalten; starten Sie Quillet neu, sobald der Ordner wieder da ist, oder wählen Sie mit Optionen &gt; &quot;Sync-Ordner…&quot; einen anderen.</translation>
    </message>
</context>
<context>
    <name>quillet::SystemDialogs</name>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Exit Anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
    <message>
        <source>Choose Another Folder…</source>
        <translation>Anderen Ordner wählen…</translation>
    </message>
    <message>
        <source>Stop Syncing</source>
        <translation>Abgleich beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>quillet::TextForm</name>
    <message>
        <source>The entered time or date aren&apos;t valid!</source>
        <translation>Die eingegebene Uhrzeit oder das Datum ist ungültig!</translation>
    </message>
    <message>
        <source>Quillet keeps at most 999 notes. Delete a note to make room for a new one.</source>
        <translation>Quillet verwaltet höchstens 999 Notizen. Löschen Sie eine Notiz, um Platz für eine neue zu schaffen.</translation>
    </message>
    <message>
        <source>Entered password does not match!</source>
        <translation>Das eingegebene Passwort stimmt nicht überein!</translation>
    </message>
    <message>
        <source>The note cannot be locked now: there is not enough memory to protect it with its password. Nothing was saved; the note stays open, so you can try again in a moment.</source>
        <translation>Die Notiz kann gerade nicht gesperrt werden: Es ist nicht genug Arbeitsspeicher frei, um sie mit ihrem Passwort zu schützen. Es wurde nichts gespeichert; die Notiz bleibt geöffnet, sodass Sie es gleich noch einmal versuchen können.</translation>
    </message>
    <message>
        <source>The stored text of this note could not be opened. Saving replaces it with what this window holds, and it is lost for good. Save anyway?</source>
        <translation>Der gespeicherte Text dieser Notiz konnte nicht geöffnet werden. Beim Speichern wird er durch den Inhalt dieses Fensters ersetzt und ist dann endgültig verloren. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Enter the text, please!</source>
        <translation>Bitte geben Sie den Text ein!</translation>
    </message>
    <message>
        <source>Note text</source>
        <translation>Notiztext</translation>
    </message>
    <message>
        <source>Get this Message at:</source>
        <translation>Erinnern am:</translation>
    </message>
    <message>
        <source>Reminder time</source>
        <translation>Erinnerungszeit</translation>
    </message>
    <message>
        <source>Reminder date</source>
        <translation>Erinnerungsdatum</translation>
    </message>
    <message>
        <source>Open only with Password:</source>
        <translation>Nur mit Passwort öffnen:</translation>
    </message>
    <message>
        <source>Confirm Password:</source>
        <translation>Bestätigen:</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>Passwort bestätigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit the note...</source>
        <translation>Die Notiz bearbeiten...</translation>
    </message>
    <message>
        <source>Today is: %1, %2</source>
        <translation>Heute ist: %1, %2</translation>
    </message>
    <message>
        <source>The entered date isn&apos;t valid! Today is %1.</source>
        <translation>Das eingegebene Datum ist ungültig! Heute ist %1.</translation>
    </message>
    <message>
        <source>The entered time isn&apos;t valid! Now is %1.</source>
        <translation>Die eingegebene Uhrzeit ist ungültig! Jetzt ist es %1.</translation>
    </message>
</context>
<context>
    <name>quillet::UsageStatistics</name>
    <message>
        <source>You have been using Quillet v1.0 now for </source>
        <translation>Sie verwenden Quillet v1.0 jetzt seit </translation>
    </message>
    <message numerus="yes">
        <source>You have been using Quillet v1.0 now for %1 days.</source>
        <translation>
            <numerusform>Sie verwenden Quillet v1.0 jetzt seit %1 Tag.</numerusform>
            <numerusform>Sie verwenden Quillet v1.0 jetzt seit %1 Tagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Quillet v1.0 has been executed %1 times.</source>
        <translation>Quillet v1.0 wurde %1-mal ausgeführt.</translation>
    </message>
    <message>
        <source>Usage total time: </source>
        <translation>Gesamte Nutzungsdauer: </translation>
    </message>
    <message>
        <source>Usage total time: %1 [h:mm].</source>
        <translation>Gesamte Nutzungsdauer: %1 [h:mm].</translation>
    </message>
    <message>
        <source>Linux was started since </source>
        <translation>Linux läuft seit </translation>
    </message>
    <message numerus="yes">
        <source>%n hours </source>
        <translation>
            <numerusform>%n Stunde </numerusform>
            <numerusform>%n Stunden </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n minutes.</source>
        <translation>
            <numerusform>%n Minute.</numerusform>
            <numerusform>%n Minuten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillet::sync::SyncFolder</name>
    <message>
        <source>it is larger than 1 MiB</source>
        <translation>sie ist größer als 1 MiB</translation>
    </message>
    <message>
        <source>it holds a section other than [Note]</source>
        <translation>sie enthält einen anderen Abschnitt als [Note]</translation>
    </message>
    <message>
        <source>it holds &quot;%1&quot; twice</source>
        <translation>sie enthält &quot;%1&quot; zweimal</translation>
    </message>
    <message>
        <source>it is no note file</source>
        <translation>sie ist keine Notizdatei</translation>
    </message>
    <message>
        <source>it was written by a later Quillet</source>
        <translation>sie wurde von einem neueren Quillet geschrieben</translation>
    </message>
    <message>
        <source>its id is not one Quillet gives</source>
        <translation>ihre Kennung ist keine, die Quillet vergibt</translation>
    </message>
    <message>
        <source>it has no time it was written</source>
        <translation>ihr fehlt die Zeit, zu der sie geschrieben wurde</translation>
    </message>
    <message>
        <source>it is both a note and a deleted one</source>
        <translation>sie ist zugleich eine Notiz und eine gelöschte</translation>
    </message>
    <message>
        <source>it holds no text</source>
        <translation>sie enthält keinen Text</translation>
    </message>
    <message>
        <source>its password lock is malformed</source>
        <translation>ihre Passwortsperre ist fehlerhaft</translation>
    </message>
    <message>
        <source>it is locked but its text is not sealed</source>
        <translation>sie ist gesperrt, ihr Text aber nicht verschlüsselt</translation>
    </message>
    <message>
        <source>a reminder is malformed</source>
        <translation>eine Erinnerung ist fehlerhaft</translation>
    </message>
    <message>
        <source>it is missing</source>
        <translation>er fehlt</translation>
    </message>
    <message>
        <source>The sync folder &quot;%1&quot; cannot be used: %2. Your notes are kept here and synced again once it is back.</source>
        <translation>Der Sync-Ordner &quot;%1&quot; lässt sich nicht verwenden: %2. Ihre Notizen bleiben hier erhalten und werden wieder abgeglichen, sobald er zurück ist.</translation>
    </message>
    <message>
        <source>The sync folder &quot;%1&quot; holds more than %2 files; only the first are read.</source>
        <translation>Der Sync-Ordner &quot;%1&quot; enthält mehr als %2 Dateien; nur die ersten werden gelesen.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it holds another note than its name says</source>
        <translation>sie enthält eine andere Notiz, als ihr Name sagt</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>These files in the sync folder &quot;%1&quot; cannot be read as notes and were left as they are: %2. Their notes are not synced until the files are mended or removed.</source>
        <translation>Diese Dateien im Sync-Ordner &quot;%1&quot; lassen sich nicht als Notizen lesen und blieben, wie sie sind: %2. Ihre Notizen werden nicht abgeglichen, bis die Dateien repariert oder entfernt sind.</translation>
    </message>
    <message>
        <source>A locked note is stored without its seal; it is not synced.</source>
        <translation>Eine gesperrte Notiz ist ohne ihre Verschlüsselung gespeichert; sie wird nicht abgeglichen.</translation>
    </message>
    <message>
        <source>The sync folder holds more notes than Quillet shows (%1); %2 of them wait there until notes are deleted here.</source>
        <translation>Der Sync-Ordner enthält mehr Notizen, als Quillet anzeigt (%1); %2 davon warten dort, bis hier Notizen gelöscht werden.</translation>
    </message>
    <message>
        <source>Notes cannot be written to the sync folder &quot;%1&quot; (%2); they are kept here and written once it takes them.</source>
        <translation>Notizen lassen sich nicht in den Sync-Ordner &quot;%1&quot; schreiben (%2); sie bleiben hier erhalten und werden geschrieben, sobald er sie aufnimmt.</translation>
    </message>
</context>
</TS>
