// screen_text
